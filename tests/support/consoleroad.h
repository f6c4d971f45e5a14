#ifndef CONSOLEROAD_H
#define CONSOLEROAD_H

#include <QString>

#include <functional>
#include <memory>

class CMainWindow;
class TestInstallDir;
class SimulatorProcess;

// Everything around the console for a road test: the installation with its
// games, trainer-sim on a pseudo-terminal (20 records/s) with config.xml
// pointing at it, the database with a current patient (100001, 张三) and the
// game catalogue. A console started in the installation (in this process or
// as a process of its own) takes the road from there. Returns what failed, or
// an empty text.
QString prepareConsoleRoad(std::unique_ptr<TestInstallDir> &dir, std::unique_ptr<SimulatorProcess> &sim,
                           const QString &linkName);

// The road prepared as above with the console in this process: the main
// window shown. beforeWindow runs once the installation exists, before the
// window is built. Returns what failed, or an empty text.
QString startConsoleRoad(std::unique_ptr<TestInstallDir> &dir, std::unique_ptr<SimulatorProcess> &sim,
                         std::unique_ptr<CMainWindow> &window, const QString &linkName,
                         const std::function<void()> &beforeWindow = {});

// The number of training records in the database, or -1 when it cannot be read.
int trainRecordCount();

// With VELMORANT_SCREENSHOT_DIR set, the whole X screen is saved there under
// name: the game's window and the console's windows over it, as the therapist
// sees them.
void saveScreen(const QString &name);

#endif // CONSOLEROAD_H
