#ifndef CONSOLEROAD_H
#define CONSOLEROAD_H

#include <QString>

#include <functional>
#include <memory>

class CMainWindow;
class TestInstallDir;
class TrainerSimProcess;

// The whole console for a road test: the installation with its games,
// trainer-sim on a pseudo-terminal (20 records/s) with config.xml pointing at
// it, the database with a current patient (100001, 张三), the game catalogue,
// and the main window shown. beforeWindow runs once the installation exists,
// before the window is built. Returns what failed, or an empty text.
QString startConsoleRoad(std::unique_ptr<TestInstallDir> &dir, std::unique_ptr<TrainerSimProcess> &sim,
                         std::unique_ptr<CMainWindow> &window, const QString &linkName,
                         const std::function<void()> &beforeWindow = {});

#endif // CONSOLEROAD_H
