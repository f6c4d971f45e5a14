// A game that ends while the console did not ask it to, on the whole console
// under a real X server: the demo game started from the catalogue, trainer-sim
// on a pseudo-terminal. A stranger's "4" is not heard; a game the player
// closes stops the training as the stop button does; a game that dies leaves
// the training running and the run page usable; a game that cannot be
// started is told at once.

#include "app/cmainwindow.h"
#include "app/mainwindowpagecontrol.h"
#include "consoleroad.h"
#include "data/cdatabaseinterface.h"
#include "dialogcloser.h"
#include "game/gamecontrol.h"
#include "game/gamedatalink.h"
#include "game/gameendrule.h"
#include "game/gamehost.h"
#include "game/protectgamestart.h"
#include "modalanswerer.h"
#include "processstate.h"
#include "settings/noticedialog.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "training/armorleg.h"
#include "training/gamedisplaypage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QUdpSocket>
#include <QtTest>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace {

const QString ReportClass = QStringLiteral("TrainReportTwoThree"); // lower limb, passive
// The set-up page's wait around a game start in the missing-game training.
constexpr int StartWaitMs = 6000;

QList<NoticeDialog *> shownNotices()
{
    QList<NoticeDialog *> notices;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *notice = qobject_cast<NoticeDialog *>(widget);
        if (notice && notice->isVisible())
            notices << notice;
    }
    return notices;
}

QStringList shownNoticeTexts()
{
    QStringList texts;
    for (NoticeDialog *notice : shownNotices())
        texts << notice->text();
    return texts;
}

void closeNotices()
{
    for (NoticeDialog *notice : shownNotices())
        notice->close();
}

bool waitingScreenShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ProtectGameStart *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

bool reportShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->metaObject()->className() == ReportClass)
            return true;
    }
    return false;
}



// Destroys a window through a connection of its own, as another client can;
// the X error code when that fails.
int destroyWindow(WId window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    xcb_generic_error_t *error = xcb_request_check(connection, xcb_destroy_window_checked(connection, xcb_window_t(window)));
    const int code = error ? error->error_code : 0;
    std::free(error);
    xcb_disconnect(connection);
    return code;
}

} // namespace

class TestGameEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void strangerCannotEndTheTraining();
    void gameClosedByPlayerStopsTheTraining();
    void deadGameLeavesTheTrainingUsable_data();
    void deadGameLeavesTheTrainingUsable();
    void missingGameToldAtOnce();

private:
    QStackedWidget *stack() const { return m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget")); }
    QAbstractButton *runPageButton(const char *name) const
    {
        return m_window->gameDisplayPage()->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }
    void confirmSetUp();
    // From the set-up page to a started training over the game.
    void startTraining();
    // The run page and the game host are gone and the home page is back.
    bool trainingClosed();

    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<ModalAnswerer> m_boxes;
    std::unique_ptr<DialogCloser> m_closer;
};

void TestGameEnd::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString failed = startConsoleRoad(m_dir, m_sim, m_window, QStringLiteral("ttyGameEnd"));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestGameEnd::cleanupTestCase()
{
    m_window.reset();
    m_sim.reset();
}

void TestGameEnd::init()
{
    m_boxes = std::make_unique<ModalAnswerer>();
    m_closer = std::make_unique<DialogCloser>();
    m_closer->answer(QStringLiteral("VerticalToHorizonDialog"), QStringLiteral("confirm_Btn"));
    m_closer->answer(ReportClass, QStringLiteral("save_Btn"));
    m_closer->answerShowing(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"),
                            QStringLiteral("noticeMsg_Label"), QStringLiteral("报告保存成功"));
    // The therapist reads each report before answering it.
    m_closer->setDelay(1500);
}

void TestGameEnd::cleanup()
{
    closeNotices();
    m_closer.reset();
    m_boxes.reset();
    // A game left running is ended by the next start in any case.
    const qint64 pid = m_window->gameHost()->processId();
    if (pid > 0 && !isProcessGone(pid))
        ::kill(pid_t(pid), SIGKILL);
    MainWindowPageControl::getInstance()->switchPage(MAIN_PAGE);
}

void TestGameEnd::confirmSetUp()
{
    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
    auto *setUp = qobject_cast<ArmOrLeg *>(stack()->currentWidget());
    QVERIFY(setUp);
    setUp->findChild<QAbstractButton *>(QStringLiteral("downLimp_Button"))->click();
    setUp->findChild<QAbstractButton *>(QStringLiteral("passive1_Button"))->click();
    setUp->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
}

void TestGameEnd::startTraining()
{
    confirmSetUp();
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QTRY_VERIFY_WITH_TIMEOUT(runPage->isVisible() && m_window->gameHost()->container() != nullptr, 20000);
    const int logFrom = m_sim->logSize();
    runPageButton("start_Btn")->click();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start"), 10000, logFrom));
}

bool TestGameEnd::trainingClosed()
{
    return QTest::qWaitFor([this] { return !m_window->gameDisplayPage()->isVisible(); }, 15000)
           && !m_window->gameHostDialog()->isVisible()
           && stack()->currentWidget()->objectName() == QLatin1String("Main_Page");
}

// Any program on the computer can send to 127.0.0.1:2100 from another loopback
// address; "4" from it must not close the run page of a running training.
void TestGameEnd::strangerCannotEndTheTraining()
{
    startTraining();
    const int logFrom = m_sim->logSize();
    QUdpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    for (const QByteArray &report : {QByteArray("{\"MsgID\":\"4\"}"), QByteArray("{\"MsgID\":\" 4\"}")})
        stranger.writeDatagram(report, QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultConsolePort);
    // The same from the game's own address, but not exactly "4".
    QUdpSocket local;
    QVERIFY(local.bind(QHostAddress(QHostAddress::LocalHost), 0));
    for (const char *report : {"{\"MsgID\":\"04\"}", "{\"MsgID\":\"+4\"}", "{\"MsgID\":\"1\",\"MsgID\":\"4\"}",
                               "\xEF\xBB\xBF{\"MsgID\":\"4\"}"})
        local.writeDatagram(QByteArray(report), QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultConsolePort);

    QTest::qWait(2000);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QVERIFY(runPage->isVisible());
    QVERIFY(runPageButton("stop_Btn")->isVisible());
    QVERIFY(m_window->gameDisplayPage()->gameLink()->isGameRunning());
    QVERIFY(!m_sim->log().mid(logFrom).contains(QStringLiteral("EVENT stop")));
    QVERIFY(shownNotices().isEmpty());

    // The therapist's stop ends it as ever.
    runPageButton("stop_Btn")->click();
    QVERIFY(trainingClosed());
    QVERIFY(m_sim->log().mid(logFrom).contains(QStringLiteral("EVENT stop")));
    QVERIFY(shownNotices().isEmpty());
}

// The player closes the game during the training: the trainer gets the stop,
// the report is shown and saved, and only then does the run page close; the
// therapist is told why.
void TestGameEnd::gameClosedByPlayerStopsTheTraining()
{
    startTraining();
    const int records = trainRecordCount();
    const int logFrom = m_sim->logSize();
    const qint64 gamePid = m_window->gameHost()->processId();
    QVERIFY(gamePid > 0);

    // What the screen shows while the report is open (the report runs its own
    // modal loop, inside whatever loop the test waits in).
    bool reportSeen = false;
    bool stoppedWithReport = false;
    bool runPageWithReport = false;
    QStringList noticesWithReport;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!reportShown())
            return;
        // The trainer has stopped while the therapist still reads the report.
        stoppedWithReport = stoppedWithReport || m_sim->log().mid(logFrom).contains(QStringLiteral("EVENT stop"));
        if (reportSeen)
            return;
        reportSeen = true;
        runPageWithReport = m_window->gameDisplayPage()->isVisible();
        noticesWithReport = shownNoticeTexts();
    });
    watch.start();
    QCOMPARE(::kill(pid_t(gamePid), SIGUSR1), 0);

    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT stop"), 10000, logFrom));
    QVERIFY(trainingClosed());
    QVERIFY(reportSeen);
    QVERIFY(stoppedWithReport);
    QVERIFY(runPageWithReport);
    QCOMPARE(noticesWithReport, QStringList{GameEndRule::noticeText(GameEndRule::Notice::EndedTrainingStopped)});
    QCOMPARE(m_window->gameDisplayPage()->runState(), quint8(E_RUN_STOPPED));
    saveScreen(QStringLiteral("game-ended-notice.png"));
    QCOMPARE(m_closer->count(ReportClass), 1);
    QCOMPARE(m_closer->count(QStringLiteral("NoticeDialog"), QStringLiteral("noticeMsg_Label"), QStringLiteral("报告保存成功")), 1);
    QCOMPARE(trainRecordCount(), records + 1);
    QTRY_VERIFY_WITH_TIMEOUT(isProcessGone(gamePid), 10000);
    // The notice stays for the therapist to read.
    QCOMPARE(shownNoticeTexts(),
             QStringList{GameEndRule::noticeText(GameEndRule::Notice::EndedTrainingStopped)});
}

void TestGameEnd::deadGameLeavesTheTrainingUsable_data()
{
    QTest::addColumn<bool>("killProcess");
    QTest::newRow("process killed") << true;
    QTest::newRow("window destroyed") << false;
}

// The game dies during the training: the therapist is told, the training goes
// on with its controls on screen, and stop ends it with its report.
void TestGameEnd::deadGameLeavesTheTrainingUsable()
{
    QFETCH(bool, killProcess);
    startTraining();
    const int logFrom = m_sim->logSize();
    const qint64 gamePid = m_window->gameHost()->processId();
    if (killProcess)
        ::kill(pid_t(gamePid), SIGKILL);
    else
        QCOMPARE(destroyWindow(m_window->gameHost()->embeddedWindow()->winId()), 0);

    const QString told = GameEndRule::noticeText(GameEndRule::Notice::VanishedTrainingGoesOn);
    QTRY_COMPARE_WITH_TIMEOUT(shownNoticeTexts(), QStringList{told}, 10000);
    saveScreen(QStringLiteral("game-vanished-notice.png"));
    // Some seconds later: still training, the page and its stop button up.
    QTest::qWait(3000);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QVERIFY(runPage->isVisible());
    QVERIFY(runPageButton("stop_Btn")->isVisible());
    QCOMPARE(runPage->runState(), quint8(E_RUN_RUNNING));
    QVERIFY(runPage->isCountingDown());
    QVERIFY(!m_sim->log().mid(logFrom).contains(QStringLiteral("EVENT stop")));

    // The therapist reads the notice, closes it, and stops the training.
    closeNotices();
    runPageButton("stop_Btn")->click();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT stop"), 5000, logFrom));
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(ReportClass), 1, 5000);
    QVERIFY(trainingClosed());
    QCOMPARE(m_closer->count(QStringLiteral("NoticeDialog"), QStringLiteral("noticeMsg_Label"), QStringLiteral("报告保存成功")), 1);
}

// A catalogue entry whose executable is missing: the waiting screen goes, the
// set-up page is back and the therapist is told, while the start timeout is
// far away.
void TestGameEnd::missingGameToldAtOnce()
{
    QFile catalogue(QStringLiteral("./DependFile/ConfigFile/gameListConfig.xml"));
    QVERIFY(catalogue.open(QIODevice::ReadOnly));
    const QByteArray installed = catalogue.readAll();
    catalogue.close();
    const auto restore = qScopeGuard([&] {
        if (catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate))
            catalogue.write(installed);
        catalogue.close();
        GameControl::getInstance()->readGameConfig();
        m_window->gameHost()->setStartTimeoutMs(GameHost::DefaultStartTimeoutMs);
    });
    QVERIFY(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray entries;
    for (int id = 1; id <= 4; ++id)
        entries += QStringLiteral("<game ID=\"%1\" path=\"./games/\" gameName=\"removed-game\"/>").arg(id).toUtf8();
    catalogue.write("<gameList>" + entries + "</gameList>");
    catalogue.close();
    GameControl::getInstance()->readGameConfig();
    m_window->gameHost()->setStartTimeoutMs(10 * 60 * 1000);
    auto *setUp = m_window->findChild<ArmOrLeg *>();
    setUp->setStartWaitMs(StartWaitMs);
    const auto restoreWait = qScopeGuard([setUp] { setUp->setStartWaitMs(ArmOrLeg::DefaultStartWaitMs); });

    // What the screen shows when the notice comes.
    bool noticeSeen = false;
    bool waitingScreenWithNotice = false;
    QString pageWithNotice;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (noticeSeen || shownNotices().isEmpty())
            return;
        noticeSeen = true;
        waitingScreenWithNotice = waitingScreenShown();
        pageWithNotice = stack()->currentWidget()->objectName();
    });
    watch.start();
    confirmSetUp(); // returns after the set-up page's wait
    QTRY_VERIFY_WITH_TIMEOUT(noticeSeen, 20000);
    QCOMPARE(shownNoticeTexts(), QStringList{CMainWindow::tr("游戏未能启动，请检查游戏的安装后重试。")});
    QVERIFY(!waitingScreenWithNotice);
    QCOMPARE(pageWithNotice, QStringLiteral("FESCar_Page"));
    saveScreen(QStringLiteral("game-not-started-notice.png"));
    QVERIFY(!m_window->gameHost()->searchTimer()->isActive());
    QVERIFY(!m_window->gameHostDialog()->isVisible());
    QVERIFY(!m_window->gameDisplayPage()->isVisible());
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("back1_Btn"))->isVisible());

    // The therapist can try again from the page as it was left.
    closeNotices();
    noticeSeen = false;
    setUp->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(noticeSeen, 20000);
    QCOMPARE(pageWithNotice, QStringLiteral("FESCar_Page"));
    QVERIFY(!waitingScreenWithNotice);
}

QTEST_MAIN(TestGameEnd)
#include "tst_gameend.moc"
