// The whole road of a game training under a real X server: set-up page,
// waiting screen, the demo game started from the catalogue, its window
// embedded under the run page, "3" shows the run page, the training runs
// against the simulated controller and feeds the game, stop, the report, "4",
// and the home page.

#include "app/cmainwindow.h"
#include "app/mainwindowpagecontrol.h"
#include "comm/ccommunicateapi.h"
#include "data/cdatabaseinterface.h"
#include "data/datarecords.h"
#include "dialogcloser.h"
#include "modalanswerer.h"
#include "game/gamecontrol.h"
#include "game/gamehost.h"
#include "processstate.h"
#include "consoleroad.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "training/armorleg.h"
#include "training/gamedisplaypage.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

// The game's log: one line per datagram it received ("RX {...}").
QList<QJsonObject> receivedByGame(const QString &logPath)
{
    QList<QJsonObject> messages;
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return messages;
    for (const QByteArray &line : log.readAll().split('\n')) {
        if (line.startsWith("RX "))
            messages << QJsonDocument::fromJson(line.mid(3)).object();
    }
    return messages;
}

bool gameGotPedalling(const QString &logPath)
{
    for (const QJsonObject &message : receivedByGame(logPath)) {
        if (message.value(QStringLiteral("MsgID")).toInt() == 1 && message.value(QStringLiteral("speed")).toDouble() > 0)
            return true;
    }
    return false;
}

bool gameGotState(const QString &logPath, int state)
{
    for (const QJsonObject &message : receivedByGame(logPath)) {
        if (message.value(QStringLiteral("MsgID")).toInt() == 2
            && message.value(QStringLiteral("GameState")).toInt(-1) == state)
            return true;
    }
    return false;
}


} // namespace

class TestGameRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void trainingWithGameFromSetUpToHome();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<CMainWindow> m_window;
    QString m_gameLog;
};

void TestGameRoad::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString failed = startConsoleRoad(m_dir, m_sim, m_window, QStringLiteral("ttyRoad"), [this] {
        m_gameLog = m_dir->filePath(QStringLiteral("game.log"));
        // The console starts the game; it inherits the environment.
        qputenv("DEMO_GAME_LOG", m_gameLog.toLocal8Bit());
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestGameRoad::cleanupTestCase()
{
    m_window.reset();
    m_sim.reset();
}

void TestGameRoad::trainingWithGameFromSetUpToHome()
{
    ModalAnswerer boxes;
    DialogCloser closer;
    closer.answer(QStringLiteral("VerticalToHorizonDialog"), QStringLiteral("confirm_Btn"));
    for (const char *report : {"TrainReport", "TrainReportThreeTwo", "TrainReportTwoThree", "TrainReportTwoTwo"})
        closer.answer(QString::fromLatin1(report), QStringLiteral("save_Btn"));

    auto *stack = m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
    auto *setUp = qobject_cast<ArmOrLeg *>(stack->currentWidget());
    QVERIFY(setUp);
    setUp->findChild<QAbstractButton *>(QStringLiteral("downLimp_Button"))->click();
    setUp->findChild<QAbstractButton *>(QStringLiteral("passive1_Button"))->click();

    // Confirm shows the waiting screen for its five seconds while the game starts.
    setUp->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
    const int gameID = GameControl::getInstance()->getCurrentGameID();
    QVERIFY(gameID >= 1 && gameID <= 4);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    GameHost *host = m_window->gameHost();
    QTRY_VERIFY_WITH_TIMEOUT(runPage->isVisible() && host->container() != nullptr, 20000);
    QVERIFY(m_window->gameHostDialog()->isVisible());
    saveScreen(QStringLiteral("game-embedded.png"));

    // Start: the controller runs and its records reach the game.
    const int logFrom = m_sim->logSize();
    runPage->findChild<QAbstractButton *>(QStringLiteral("start_Btn"))->click();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start"), 10000, logFrom));
    QTRY_VERIFY_WITH_TIMEOUT(gameGotState(m_gameLog, 1), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(gameGotPedalling(m_gameLog), 15000);
    saveScreen(QStringLiteral("run-page-over-game.png"));

    // Stop: the report is saved, the game is told to stop and answers; the
    // home page comes back.
    const qint64 gamePid = host->processId();
    runPage->findChild<QAbstractButton *>(QStringLiteral("stop_Btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 15000);
    QVERIFY(gameGotState(m_gameLog, 0));
    QCOMPARE(boxes.count(QStringLiteral("报告保存成功")), 1);
    QVERIFY(!m_window->gameHostDialog()->isVisible());
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("Main_Page"));
    QTRY_VERIFY_WITH_TIMEOUT(isProcessGone(gamePid), 10000);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    QVERIFY(db->exec(QStringLiteral("select * from TrainRecordTable")));
    QCOMPARE(db->getValuesSize(), 1);
}

QTEST_MAIN(TestGameRoad)
#include "tst_gameroad.moc"
