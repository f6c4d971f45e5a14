// Runs the console's real start-up sequence with its modal boxes answered and
// the login confirmed with the form's default credentials, so that tests can see
// the boxes and the exit code of a start. Every box answered is printed as
// "BOX <title>|<text>". HARNESS_QUIT_MS ends the event loop after that many
// milliseconds (default 1500). The console's own notices are answered too, and
// printed the same way, after HARNESS_NOTICE_DELAY_MS (default 0).
#include "app/startup.h"
#include "dialogcloser.h"
#include "modalanswerer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void installAnswerer()
{
    auto *answerer = new ModalAnswerer;
    QObject::connect(answerer, &ModalAnswerer::answered, [](const QString &title, const QString &text) {
        std::printf("BOX %s|%s\n", title.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
    });
    auto *closer = new DialogCloser;
    closer->setDelay(qEnvironmentVariableIntValue("HARNESS_NOTICE_DELAY_MS"));
    closer->answer(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"),
                   {QStringLiteral("title_Label"), QStringLiteral("noticeMsg_Label")});
    QObject::connect(closer, &DialogCloser::seenDialog,
                     [](const QString &className, const QHash<QString, QString> &texts) {
                         if (className != QLatin1String("NoticeDialog"))
                             return;
                         std::printf("BOX %s|%s\n", texts.value(QStringLiteral("title_Label")).toUtf8().constData(),
                                     texts.value(QStringLiteral("noticeMsg_Label")).toUtf8().constData());
                         std::fflush(stdout);
                     });
    closer->answer(QStringLiteral("LoginWidget"), QStringLiteral("confirm_Btn"));
    closer->fill(QStringLiteral("LoginWidget"), {{QStringLiteral("userName_LineEdit"), QStringLiteral("qtmv")},
                                                 {QStringLiteral("password_LineEdit"), QStringLiteral("482915")}});
    bool ok = false;
    int quitMs = qEnvironmentVariableIntValue("HARNESS_QUIT_MS", &ok);
    if (!ok)
        quitMs = 1500;
    // Keeps asking until the main event loop has ended, in case a modal loop
    // (the login) was running at the first request.
    auto *quitTimer = new QTimer;
    quitTimer->setInterval(100);
    QObject::connect(quitTimer, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    QTimer::singleShot(quitMs, quitTimer, qOverload<>(&QTimer::start));
}

} // namespace

int main(int argc, char *argv[])
{
    qAddPreRoutine(installAnswerer);
    return StartUp::run(argc, argv);
}
