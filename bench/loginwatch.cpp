// Loaded into the installed console (LD_PRELOAD) by the cold-start benchmark:
// prints on the standard output, with the system's monotonic clock in
// nanoseconds, when the login dialog (the LoginWidget class) is first shown
// and first painted ("LOGIN shown <ns>", "LOGIN painted <ns>"). It knows the
// console only by that class name and uses nothing but Qt.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

long long nowNs()
{
    timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

class LoginWatch : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show && !m_shown) || (type == QEvent::Paint && m_shown && !m_painted)) {
            if (watched->isWidgetType() && qstrcmp(watched->metaObject()->className(), "LoginWidget") == 0) {
                bool &flag = type == QEvent::Show ? m_shown : m_painted;
                flag = true;
                std::printf("LOGIN %s %lld\n", type == QEvent::Show ? "shown" : "painted", nowNs());
                std::fflush(stdout);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_shown = false;
    bool m_painted = false;
};

void startWatch()
{
    QCoreApplication *app = QCoreApplication::instance();
    auto *watch = new LoginWatch;
    watch->setParent(app);
    app->installEventFilter(watch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatch)
