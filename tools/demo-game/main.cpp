// demo-game: stands in for the four motion games the console starts, embeds
// and talks to over UDP.

#include "demogame.h"
#include "gameoptions.h"
#include "gamescene.h"

#include "toolsignals.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// SIGUSR1 stands for the player closing the game by itself. Blocked before
// the application starts its threads, read through a descriptor.
sigset_t quitByPlayerSignal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    return set;
}

void quitOnPlayerSignal(DemoGame &game)
{
    const sigset_t set = quitByPlayerSignal();
    const int fd = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0)
        return;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &game);
    QObject::connect(notifier, &QSocketNotifier::activated, &game, [fd, &game] {
        signalfd_siginfo info;
        if (::read(fd, &info, sizeof info) == ssize_t(sizeof info))
            game.quitByItself();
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
    // The game closes its window and socket on the way out.
    const bool signalsBlocked = ToolSignals::block();
    const sigset_t playerQuit = quitByPlayerSignal();
    const bool playerQuitBlocked = ::pthread_sigmask(SIG_BLOCK, &playerQuit, nullptr) == 0;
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
        ToolSignals::quitOnSignals(app);
    DemoGame game(options);
    if (!game.start(&error)) {
        std::fprintf(stderr, "demo-game: %s\n", qPrintable(error));
        return 1;
    }
    if (playerQuitBlocked)
        quitOnPlayerSignal(game);
    return app.exec();
}
