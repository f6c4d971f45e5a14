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
#include "fes/channeldialog.h"
#include "fes/fescontroldialog.h"
#include "fes/fessetting.h"
#include "training/icemodule.h"
#include "whenmodal.h"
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
#include <QLabel>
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
    void fesCyclingFromSetUpToRunPage();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<SimulatorProcess> m_hub;
    QString m_gameLog;
};

void TestGameRoad::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString failed = startConsoleRoad(m_dir, m_sim, m_window, QStringLiteral("ttyRoad"), [this] {
        m_gameLog = m_dir->filePath(QStringLiteral("game.log"));
        // The console starts the game; it inherits the environment.
        qputenv("DEMO_GAME_LOG", m_gameLog.toLocal8Bit());
        // The FES hub beside the trainer.
        const QString hubPath = m_dir->filePath(QStringLiteral("ttyRoadFes"));
        m_hub = std::make_unique<SimulatorProcess>(QStringLiteral(FES_HUB_SIM_PATH));
        QVERIFY(m_hub->start({QStringLiteral("--pty"), hubPath}));
        QVERIFY(m_dir->useSerialLinks(m_dir->filePath(QStringLiteral("ttyRoad")), hubPath));
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestGameRoad::cleanupTestCase()
{
    m_window.reset();
    m_sim.reset();
    m_hub.reset();
}

void TestGameRoad::trainingWithGameFromSetUpToHome()
{
    DialogCloser closer;
    closer.answerShowing(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"),
                         QStringLiteral("noticeMsg_Label"), QStringLiteral("报告保存成功"));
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
    QCOMPARE(closer.count(QStringLiteral("NoticeDialog"), QStringLiteral("noticeMsg_Label"),
                          QStringLiteral("报告保存成功")),
             1);
    QVERIFY(!m_window->gameHostDialog()->isVisible());
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("Main_Page"));
    QTRY_VERIFY_WITH_TIMEOUT(isProcessGone(gamePid), 10000);
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    QVERIFY(db->exec(QStringLiteral("select * from TrainRecordTable")));
    QCOMPARE(db->getValuesSize(), 1);
}

// FES cycling: set-up page, next, the FES page binds channel A1 to the left
// quadriceps, start; the run page shows the channel's current and every
// record of the trainer reaches box A.
void TestGameRoad::fesCyclingFromSetUpToRunPage()
{
    ModalAnswerer boxes;
    DialogCloser closer;
    closer.answer(QStringLiteral("VerticalToHorizonDialog"), QStringLiteral("confirm_Btn"));
    for (const char *report : {"TrainReport", "TrainReportThreeTwo", "TrainReportTwoThree", "TrainReportTwoTwo"})
        closer.answer(QString::fromLatin1(report), QStringLiteral("noSave_Btn"));
    closer.confirmDiscards();
    FesControlDialog *fes = FesControlDialog::getInstance();
    fes->setAutoConnectTiming(100, 20);
    QVERIFY(fes->openFesLink());
    fes->close();
    QTRY_VERIFY_WITH_TIMEOUT(fes->isDeviceConnected(1), 10000);

    auto *stack = m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    MainWindowPageControl::getInstance()->switchPage(FES_BICYCLE_PARAM_PAGE);
    auto *setUp = qobject_cast<ArmOrLeg *>(stack->currentWidget());
    QVERIFY(setUp);
    setUp->findChild<QAbstractButton *>(QStringLiteral("downLimp_Button"))->click();
    setUp->findChild<QAbstractButton *>(QStringLiteral("next_Btn"))->click();
    auto *fesPage = qobject_cast<FesSetting *>(stack->currentWidget());
    QVERIFY(fesPage);
    QCOMPARE(fesPage->mode(), int(FesSetting::ModeFesCycling));

    auto *channel = fesPage->findChild<ChannelDialog *>();
    whenModal(channel, [&] {
        if (!channel->switchState())
            channel->findChild<QAbstractButton *>(QStringLiteral("switch_Btn"))->click();
        channel->findChild<QAbstractButton *>(QStringLiteral("guSiTouL_Btn"))->click();
        channel->setMaxCurrent(35);
        channel->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
    });
    auto *tile = fesPage->findChild<QWidget *>(QStringLiteral("channelA1_Widget"));
    QTRY_VERIFY(tile->isEnabled());
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT crank box 1 ch 1"), 5000));

    fesPage->findChild<QAbstractButton *>(QStringLiteral("OK_Btn"))->click();
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QTRY_VERIFY_WITH_TIMEOUT(runPage->isVisible() && m_window->gameHost()->container() != nullptr, 20000);
    QCOMPARE(IceModule::getInstance()->getTrainKind(), quint8(E_TRAIN_KIND_FES_CYCLING));
    // The run page shows the channel currents of FES cycling.
    QTRY_VERIFY(runPage->findChild<QWidget *>(QStringLiteral("groupBox_6"))->isVisible());
    QCOMPARE(runPage->findChild<QLabel *>(QStringLiteral("channelB1_Label"))->text(), QStringLiteral("35"));

    const int hubFrom = m_hub->logSize();
    runPage->findChild<QAbstractButton *>(QStringLiteral("start_Btn"))->click();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start"), 10000));
    QVERIFY2(m_hub->waitForLog(QStringLiteral("EVENT realtime box 1"), 10000, hubFrom), qPrintable(m_hub->log()));
    QVERIFY(m_hub->log().indexOf(QStringLiteral("EVENT realtime box 2"), hubFrom) < 0);
    saveScreen(QStringLiteral("fes-cycling-run-page.png"));

    runPage->findChild<QAbstractButton *>(QStringLiteral("stop_Btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 15000);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("Main_Page"));

    // The training is over: the records the trainer goes on sending (moved
    // by a BCI training, say) reach no box.
    const int hubAfter = m_hub->logSize();
    QSignalSpy records(CCommunicateAPI::getInstance(), &CCommunicateAPI::signalRealTimeRecord);
    QTRY_VERIFY_WITH_TIMEOUT(records.size() >= 20, 10000);
    QVERIFY2(m_hub->log().indexOf(QStringLiteral("EVENT realtime"), hubAfter) < 0, qPrintable(m_hub->log().mid(hubAfter)));
}

QTEST_MAIN(TestGameRoad)
#include "tst_gameroad.moc"
