// Runs the console's real start-up sequence with its modal boxes answered and
// the login confirmed with the form's default credentials, so that tests can see
// the boxes and the exit code of a start. Every box answered is printed as
// "BOX <title>|<text>". HARNESS_QUIT_MS ends the event loop after that many
// milliseconds (default 1500). The console's own notices are answered too, and
// printed the same way, after HARNESS_NOTICE_DELAY_MS (default 0).
// HARNESS_OPEN_FES_MS opens the FES hub link (as the settings page does) that
// many milliseconds after the start, and closes its dialog. With
// HARNESS_END=titleBar the end comes from the title bar's close button (hidden
// on every page, so pressed by code) instead of the event loop's exit.
#include "app/startup.h"
#include "fes/fescontroldialog.h"
#include "dialogcloser.h"
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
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
    const int openFesMs = qEnvironmentVariableIntValue("HARNESS_OPEN_FES_MS", &ok);
    if (ok) {
        QTimer::singleShot(openFesMs, [] {
            FesControlDialog *fes = FesControlDialog::getInstance();
            fes->setAutoConnectTiming(200, 50);
            const bool opened = fes->openFesLink();
            // Closed as the therapist closes it, so the title bar can be reached.
            fes->close();
            std::printf("FES %s\n", opened ? "opened" : "failed");
            std::fflush(stdout);
        });
    }
    // Keeps asking until the main event loop has ended, in case a modal loop
    // (the login) was running at the first request.
    auto *quitTimer = new QTimer;
    quitTimer->setInterval(100);
    const bool byTitleBar = qgetenv("HARNESS_END") == "titleBar";
    QObject::connect(quitTimer, &QTimer::timeout, [byTitleBar] {
        if (!byTitleBar) {
            QCoreApplication::exit(0);
            return;
        }
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *quit = qobject_cast<QAbstractButton *>(widget);
            if (quit && quit->objectName() == QLatin1String("quit_Btn"))
                quit->click();
        }
    });
    QTimer::singleShot(quitMs, quitTimer, qOverload<>(&QTimer::start));
}

} // namespace

int main(int argc, char *argv[])
{
    qAddPreRoutine(installAnswerer);
    return StartUp::run(argc, argv);
}
