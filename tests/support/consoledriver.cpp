// Loaded into the installed console (LD_PRELOAD) by the tests that need the
// real console process: it presses the buttons a therapist presses to log in
// with the factory credentials and start a lower-limb passive training with the
// set-up page's game, and says how far it got on the standard output
// ("DRIVER <step>"). It knows the console only by the class and object names
// of its widgets, and uses nothing but Qt.

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int PollMs = 100;

void say(const QString &step)
{
    std::printf("DRIVER %s\n", step.toUtf8().constData());
    std::fflush(stdout);
}

bool isA(const QWidget *widget, const char *className)
{
    return qstrcmp(widget->metaObject()->className(), className) == 0;
}

// The visible widget of that class, anywhere in a shown window.
QWidget *shown(const char *className)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (isA(widget, className) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Types the text into the named field, as a therapist would.
void type(QWidget *within, const char *fieldName, const QString &text)
{
    if (auto *field = within ? within->findChild<QLineEdit *>(QString::fromLatin1(fieldName)) : nullptr)
        field->setText(text);
}

bool press(QWidget *within, const char *buttonName)
{
    auto *button = within ? within->findChild<QAbstractButton *>(QString::fromLatin1(buttonName)) : nullptr;
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// The steps of the road, each taken once, in order. A step that cannot be
// taken yet is tried again at the next poll. The set-up page's confirm runs the
// waiting screen's own wait, during which the polls go on.
class Driver : public QObject
{
public:
    Driver()
    {
        m_timer.setInterval(PollMs);
        connect(&m_timer, &QTimer::timeout, this, &Driver::poll);
        m_timer.start();
    }

private:
    enum class Step { Login, Home, SetUp, Start, Done };

    void poll()
    {
        reportBoxes();
        switch (m_step) {
        case Step::Login:
            // The installation's factory login.
            type(shown("LoginWidget"), "userName_LineEdit", QStringLiteral("qtmv"));
            type(shown("LoginWidget"), "password_LineEdit", QStringLiteral("482915"));
            if (press(shown("LoginWidget"), "confirm_Btn"))
                advance(Step::Home, QStringLiteral("logged in"));
            break;
        case Step::Home:
            if (shown("CMainWindow") && press(shown("TrainManager"), "bicycleTrain_Btn"))
                advance(Step::SetUp, QStringLiteral("set-up page"));
            break;
        case Step::SetUp:
            if (QWidget *setUp = shown("ArmOrLeg")) {
                if (press(setUp, "downLimp_Button") && press(setUp, "passive1_Button")) {
                    advance(Step::Start, QStringLiteral("training confirmed"));
                    press(setUp, "confirm_Btn");
                }
            }
            break;
        case Step::Start:
            // No patient was chosen: the training goes on as unassigned.
            press(shown("QuestionDialog"), "cancel_Btn");
            if (press(shown("GameDisplayPage"), "start_Btn"))
                advance(Step::Done, QStringLiteral("training started"));
            break;
        case Step::Done:
            break;
        }
    }

    void advance(Step next, const QString &what)
    {
        m_step = next;
        say(what);
    }

    // A box nobody expected is named, so that a test that stalls says why.
    void reportBoxes()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible() && box != m_lastBox) {
                m_lastBox = box;
                say(QStringLiteral("box %1|%2").arg(box->windowTitle(), box->text()));
            }
        }
    }

    QTimer m_timer;
    Step m_step = Step::Login;
    QPointer<QWidget> m_lastBox;
};

void startDriver()
{
    auto *driver = new Driver;
    driver->setParent(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
