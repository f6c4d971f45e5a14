// Runs the console's real start-up sequence with its modal boxes answered, so
// that tests can see the boxes and the exit code of a start. Every box answered
// is printed as "BOX <title>|<text>". HARNESS_QUIT_MS ends the event loop after
// that many milliseconds (default 1500).
#include "app/startup.h"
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
    bool ok = false;
    int quitMs = qEnvironmentVariableIntValue("HARNESS_QUIT_MS", &ok);
    if (!ok)
        quitMs = 1500;
    QTimer::singleShot(quitMs, [] { QCoreApplication::exit(0); });
}

} // namespace

int main(int argc, char *argv[])
{
    qAddPreRoutine(installAnswerer);
    return StartUp::run(argc, argv);
}
