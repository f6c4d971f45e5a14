/*
 * Sets up the shared fixture for console road tests and offers probes on what the road leaves
 * behind. prepareConsoleRoad and startConsoleRoad return the first failing step as text, or an
 * empty string when all passed. The objects they create go back through the unique_ptr references,
 * so the caller owns the installation, simulator and window. startConsoleRoad runs
 * prepareConsoleRoad first, then builds and shows the window.
 */
#include "consoleroad.h"

#include "app/cmainwindow.h"
#include "comm/ccommunicateapi.h"
#include "data/cdatabaseinterface.h"
#include "game/gamecontrol.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "trainingparams.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

QString prepareConsoleRoad(std::unique_ptr<TestInstallDir> &dir, std::unique_ptr<SimulatorProcess> &sim,
                           const QString &linkName)
{
    dir = std::make_unique<TestInstallDir>();
    if (!dir->installGames())
        return QStringLiteral("the games were not installed");
    const QString link = dir->filePath(linkName);
    sim = std::make_unique<SimulatorProcess>();
    // The simulator must be running, with its pseudo-terminal at link, before the installation's
    // config is pointed at that link.
    if (!sim->start({"--pty", link, "--rate", "20"}))
        return QStringLiteral("trainer-sim did not start");
    if (!dir->useSerialController(link))
        return QStringLiteral("config.xml was not read");
    if (!dir->openDatabase() || !dir->addCurrentPatient(100001, QStringLiteral("张三")))
        return QStringLiteral("the database was not opened");
    GameControl::getInstance()->readGameConfig();
    return QString();
}

QString startConsoleRoad(std::unique_ptr<TestInstallDir> &dir, std::unique_ptr<SimulatorProcess> &sim,
                         std::unique_ptr<CMainWindow> &window, const QString &linkName,
                         const std::function<void()> &beforeWindow)
{
    const QString failed = prepareConsoleRoad(dir, sim, linkName);
    if (!failed.isEmpty())
        return failed;
    if (beforeWindow)
        beforeWindow();

    window = std::make_unique<CMainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return QStringLiteral("the main window was not exposed");
    if (!CCommunicateAPI::getInstance()->hasTransport())
        return QStringLiteral("the controller link has no transport");
    if (!TestTrainings::chooseTrainingPatient())
        return QStringLiteral("the default patient was never installed");
    return QString();
}

int trainRecordCount()
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (!db->exec(QStringLiteral("select * from TrainRecordTable")))
        return -1;
    // qMax turns any negative size into 0, so -1 means only that the query failed.
    return qMax(0, db->getValuesSize());
}

void saveScreen(const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORANT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(500);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name);
}
