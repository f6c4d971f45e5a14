#ifndef CONSOLEROAD_H
#define CONSOLEROAD_H

#include <QString>

#include <functional>
#include <memory>

class CMainWindow;
class TestInstallDir;
class TrainerSimProcess;

// Everything around the console for a road test: the installation with its
// games, trainer-sim on a pseudo-terminal (20 records/s) with config.xml
// pointing at it, the database with a current patient (100001, 张三) and the
// game catalogue. A console started in the installation (in this process or
// as a process of its own) takes the road from there. Returns what failed, or
// an empty text.
QString prepareConsoleRoad(std::unique_ptr<TestInstallDir> &dir, std::unique_ptr<TrainerSimProcess> &sim,
                           const QString &linkName);

// The road prepared as above with the console in this process: the main
// window shown. beforeWindow runs once the installation exists, before the
// window is built. Returns what failed, or an empty text.
QString startConsoleRoad(std::unique_ptr<TestInstallDir> &dir, std::unique_ptr<TrainerSimProcess> &sim,
                         std::unique_ptr<CMainWindow> &window, const QString &linkName,
                         const std::function<void()> &beforeWindow = {});

#endif // CONSOLEROAD_H
