// demo-game: stands in for the four motion games the console starts, embeds
// and talks to over UDP.

#include "demogame.h"
#include "gameoptions.h"
#include "gamescene.h"

#include "toolsignals.h"

#include <QApplication>

#include <cstdio>

namespace {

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
    return app.exec();
}
