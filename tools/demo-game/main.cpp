// demo-game: stands in for the four motion games the console starts, embeds
// and talks to over UDP.

#include "demogame.h"
#include "gameoptions.h"
#include "gamescene.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t terminationSignals()
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGHUP);
    return quitSignals;
}

// Blocked before the application exists: the X11 platform starts a reader
// thread while the application is built, and that thread must not take the
// signals either.
bool blockTerminationSignals()
{
    const sigset_t quitSignals = terminationSignals();
    return ::pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr) == 0;
}

// SIGTERM, SIGINT and SIGHUP end the event loop, so the game closes its
// window and socket on the way out.
void quitOnTerminationSignals(QCoreApplication &app)
{
    const sigset_t quitSignals = terminationSignals();
    const int fd = ::signalfd(-1, &quitSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0)
        return;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd] {
        signalfd_siginfo info;
        const ssize_t count = ::read(fd, &info, sizeof info);
        Q_UNUSED(count)
        QCoreApplication::exit(0);
    });
}

// A picture of the scene in the middle of a ride, for looking at the artwork.
int saveSampleImage(const GameOptions &options)
{
    GameScene scene(options.id, GameOptions::titleFor(options.id));
    scene.setRun(SceneState::Run::Running);
    scene.setData(8.4, 28.0, 42.0, 60);
    scene.ride(1234.0);
    if (scene.saveImage(options.screenshotFile, options.screenshotSize))
        return 0;
    std::fprintf(stderr, "demo-game: cannot write %s\n", qPrintable(options.screenshotFile));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool signalsBlocked = blockTerminationSignals();
    QApplication app(argc, argv);
    // Qt takes the class part of the window's WM_CLASS from the application
    // name; the console finds the game's window by it.
    QCoreApplication::setApplicationName(QStringLiteral("UnityWndClass"));

    GameOptions options;
    QString error;
    if (!GameOptions::parse(app.arguments(), &options, &error)) {
        if (error.isEmpty()) {
            std::fputs(qPrintable(GameOptions::usage()), stdout);
            return 0;
        }
        std::fprintf(stderr, "demo-game: %s\n%s", qPrintable(error), qPrintable(GameOptions::usage()));
        return 2;
    }
    if (!options.screenshotFile.isEmpty())
        return saveSampleImage(options);

    if (signalsBlocked)
        quitOnTerminationSignals(app);
    DemoGame game(options);
    if (!game.start(&error)) {
        std::fprintf(stderr, "demo-game: %s\n", qPrintable(error));
        return 1;
    }
    return app.exec();
}
