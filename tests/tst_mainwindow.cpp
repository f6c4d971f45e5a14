/*
 * Drives the console's main window through its page hub and checks what a person would see: which
 * page the stack shows, where it sits, the title bar and its text, and the run page that opens as
 * a separate window for a game. The whole class shares one window, built in initTestCase after a
 * test install directory, its config and its database are ready, so each test function starts on
 * whatever page the previous one left. Game messages are played as UDP datagrams from a local
 * socket to the console's game port. Whether they have been handled is told by the message log
 * that MessageKeeper collects.
 */
#include "app/cmainwindow.h"
#include "app/mainwindowpagecontrol.h"
#include "comm/configreader.h"
#include "trainingparams.h"
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "game/gamedatalink.h"
#include "game/gamehost.h"
#include "messagekeeper.h"
#include "settings/noticedialog.h"
#include "testinstalldir.h"
#include "dialogcloser.h"
#include "training/armorleg.h"
#include "training/gamedisplaypage.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void navigation_data();
    void navigation();
    void unknownPageChangesNothing();
    void gameStateShowsAndClosesRunPage();
    void runPageOpensOnlyForTheLaunchedGame_data();
    void runPageOpensOnlyForTheLaunchedGame();
    void currentPatientShownInTitle();
    void showCompletedOnShow();
    void setUpHandsTheRecordToTheRunPage();
    void setUpVariantFollowsThePage_data();
    void setUpVariantFollowsThePage();

private:
    void perform(const QString &step);
    // A datagram to the console's game port from a program of the computer.
    void tellConsole(const QByteArray &datagram);
    // Every datagram told so far has been read.
    bool consoleHasRead();
    QAbstractButton *button(const char *page, const char *name) const;

    QStackedWidget *stack() const { return m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget")); }
    QWidget *title() const { return m_window->findChild<QWidget *>(QStringLiteral("title_Widget")); }

    // Owns the test install directory holding the config and database; it lives as long as the
    // test object, past cleanupTestCase.
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<CMainWindow> m_window;
    // Local sender of game datagrams, bound once in initTestCase to a port the system picks.
    QUdpSocket m_sender;
    // How many non-JSON probes consoleHasRead has sent so far; the log keeps every earlier
    // jsonError.error message, so the expected count grows by one per call.
    int m_unreadable = 0;
};

// The config and database must be in place before the window is built, since the window is built
// against them.
void TestMainWindow::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    m_dir->writeConfig(QStringLiteral("<communicateType type=\"-1\"/>"));
    // The config is read through the shared ConfigReader instance, the one the window uses too.
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
    QVERIFY(m_dir->openDatabase());
    m_window = std::make_unique<CMainWindow>();
    m_window->show();
    // Port 0 lets the system choose a free port; the sender's own port does not matter, only the
    // console's port it writes to.
    QVERIFY(m_sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
    MessageKeeper::install();
}

void TestMainWindow::cleanupTestCase()
{
    // The message hook is removed before the window goes, the reverse of the order initTestCase
    // set them up in.
    MessageKeeper::uninstall();
    m_window.reset();
}

void TestMainWindow::navigation_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<QString>("titleText");

    // Every page but home sits under a 100-pixel title bar: it starts at y 100 and is 1080 - 100 =
    // 980 high.
    const QRect below(0, 100, 1920, 980);
    // Home alone fills the whole 1920×1080 screen with the title bar hidden.
    QTest::newRow("0 home") << 0 << "Main_Page" << QRect(0, 0, 1920, 1080) << false << "功能选择";
    QTest::newRow("2 patients") << 2 << "userMsg_Page" << below << true << "用户管理";
    QTest::newRow("3 settings") << 3 << "setting_Page" << below << true << "软件设置";
    // Pages 4 and 6 share the FESCar_Page widget and pages 5 and 7 share FES_Page; only the title
    // text and the page number kept by the hub tell them apart.
    QTest::newRow("4 set-up") << 4 << "FESCar_Page" << below << true << "参数设置";
    QTest::newRow("5 FES") << 5 << "FES_Page" << below << true << "FES参数";
    QTest::newRow("6 FES cycling set-up") << 6 << "FESCar_Page" << below << true << "踏车参数";
    // Page 7 shows the title bar with an empty title.
    QTest::newRow("7 FES cycling FES page") << 7 << "FES_Page" << below << true << "";
    QTest::newRow("8 training parameters") << 8 << "trainParam_Page" << below << true << "参数设置";
    QTest::newRow("9 brain") << 9 << "Brain_Page" << below << true << "脑控康复";
    QTest::newRow("10 vision") << 10 << "Vision_Page" << below << true << "视觉脑机康复训练";
}

void TestMainWindow::navigation()
{
    QFETCH(int, page);
    // The switch goes through the hub's shared instance, the same path the window's buttons use.
    MainWindowPageControl::getInstance()->switchPage(page);
    QTEST(stack()->currentWidget()->objectName(), "shown");
    QTEST(stack()->geometry(), "geometry");
    QTEST(title()->isVisible(), "titleBar");
    QTEST(title()->findChild<QLabel *>(QStringLiteral("title_Label"))->text(), "titleText");
    // The hub must remember the requested number, not just the widget shown, since two numbers can
    // show the same widget.
    QCOMPARE(MainWindowPageControl::getInstance()->getCurrentPage(), page);
}

void TestMainWindow::unknownPageChangesNothing()
{
    // Starting from a known page makes it possible to tell that an unknown number left the stack
    // where it was.
    MainWindowPageControl::getInstance()->switchPage(USER_PAGE);
    // 1 and 11 are missing from the navigation table and -1 is negative; each one must leave the
    // user page on screen.
    for (int page : {1, 11, -1}) {
        MainWindowPageControl::getInstance()->switchPage(page);
        QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("userMsg_Page"));
    }
}

void TestMainWindow::gameStateShowsAndClosesRunPage()
{
    MainWindowPageControl::getInstance()->switchPage(USER_PAGE);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    // The run page is a top-level window of its own, so its visibility does not depend on which
    // page the stack shows.
    QVERIFY(runPage->isWindow());
    // State 1 shows the run page and state 0 hides it again, along with the game host's dialog.
    m_window->slotGameStateChanged(1);
    QVERIFY(runPage->isVisible());
    m_window->slotGameStateChanged(0);
    QVERIFY(!runPage->isVisible());
    QVERIFY(!m_window->gameHostDialog()->isVisible());
    // The game's end brings the user home, with the title bar hidden.
    QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("Main_Page"));
    QVERIFY(!title()->isVisible());
}

void TestMainWindow::tellConsole(const QByteArray &datagram)
{
    // The console listens on localhost at GameDataLink's default console port; the datagram's
    // sender port is never checked here.
    m_sender.writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultConsolePort);
}

// A datagram that is no JSON, told after the others, has been read: so have they.
bool TestMainWindow::consoleHasRead()
{
    // Datagrams are read in the order they arrive, so once this probe's parse error is logged,
    // every datagram sent before it has been handled too.
    tellConsole(QByteArray("not JSON"));
    ++m_unreadable;
    // Waits up to 5 s for the number of logged jsonError.error messages to equal the number of
    // probes sent.
    return QTest::qWaitFor(
        [this] { return MessageKeeper::messages().filter(QStringLiteral("jsonError.error")).size() == m_unreadable; },
        5000);
}

// Any program on the computer can send "3" to the console's game port: it opens
// the run page only while the console waits for the game it launched, not on
// the home page, after a launch was given up or after the game has ended.
void TestMainWindow::runPageOpensOnlyForTheLaunchedGame_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("taken");
    QTest::newRow("home page, nothing launched") << "" << false;
    QTest::newRow("during a launch") << "launch" << true;
    QTest::newRow("launch given up") << "give up" << false;
    QTest::newRow("after the game ended") << "played" << false;
}

void TestMainWindow::runPageOpensOnlyForTheLaunchedGame()
{
    QFETCH(QString, before);
    QFETCH(bool, taken);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    // The UDP link belongs to the run page; it must already be bound, or no datagram would reach
    // it.
    GameDataLink *link = runPage->gameLink();
    QVERIFY(link->isBound());
    GameHost *host = m_window->gameHost();
    auto *control = MainWindowPageControl::getInstance();
    control->switchPage(MAIN_PAGE);
    // Every row except the first goes through the set-up page before it asks for a game start,
    // just as a person would.
    if (!before.isEmpty())
        control->switchPage(BICYCLE_PARAM_PAGE);
    if (before == QLatin1String("give up")) {
        // A 300 ms start timeout lets the give-up happen within the 5 s wait; the default is put
        // back at once so later rows get the normal timeout.
        host->setStartTimeoutMs(300);
        control->switchPage(GAME_START);
        QSignalSpy givenUp(host, &GameHost::signalGameDidNotStart);
        QVERIFY(givenUp.wait(5000));
        host->setStartTimeoutMs(GameHost::DefaultStartTimeoutMs);
    } else if (before == QLatin1String("launch")) {
        control->switchPage(GAME_START);
    } else if (before == QLatin1String("played")) {
        control->switchPage(GAME_START);
        // MsgID 3 opens the run page during a launch; the stop followed by MsgID 4 closes it and
        // brings the stack home, as the next checks require.
        tellConsole(QByteArray("{\"MsgID\":\"3\"}"));
        QTRY_VERIFY_WITH_TIMEOUT(runPage->isVisible(), 5000);
        link->sendGameStop();
        tellConsole(QByteArray("{\"MsgID\":\"4\"}"));
        QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 5000);
        QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("Main_Page"));
    }
    // The page in front is recorded now: a "3" that is taken or ignored must not change it either
    // way.
    const QString page = stack()->currentWidget()->objectName();

    // This is the stray "3" under test; consoleHasRead makes sure it was handled before the checks
    // read the result.
    tellConsole(QByteArray("{\"MsgID\":\"3\"}"));
    QVERIFY(consoleHasRead());
    QCOMPARE(runPage->isVisible(), taken);
    QCOMPARE(link->isGameRunning(), taken);
    QCOMPARE(stack()->currentWidget()->objectName(), page);

    // Any NoticeDialog the stray message raised is closed, so it does not stay on screen for the
    // next row.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *notice = qobject_cast<NoticeDialog *>(widget))
            notice->close();
    }
    // A taken game is ended here, so the next row starts with the run page closed and no game
    // running.
    if (taken) {
        link->sendGameStop();
        tellConsole(QByteArray("{\"MsgID\":\"4\"}"));
        QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 5000);
    }
}

void TestMainWindow::currentPatientShownInTitle()
{
    ST_PatientMsg patient;
    patient.ID = 100007;
    patient.name = QStringLiteral("李四");
    // Setting the current user through the shared instance must change the title bar's user button
    // text right away, with no page switch.
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    auto *user = title()->findChild<QAbstractButton *>(QStringLiteral("user_Btn"));
    QVERIFY(user);
    QCOMPARE(user->text(), QStringLiteral("李四"));
}

void TestMainWindow::showCompletedOnShow()
{
    // A second window of its own, so its first show can be watched from the start, apart from the
    // shared window.
    CMainWindow window;
    QSignalSpy shown(&window, &CMainWindow::signalShowCompleted);
    window.show();
    // The signal is checked right after show() with no waiting, so it must be emitted during
    // show() and only once.
    QCOMPARE(shown.size(), 1);
}

void TestMainWindow::setUpHandsTheRecordToTheRunPage()
{
    // DialogCloser answers the orientation question by pressing its confirm_Btn and counts how
    // often it was asked.
    DialogCloser closer;
    closer.answer(QStringLiteral("VerticalToHorizonDialog"), QStringLiteral("confirm_Btn"));
    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
    auto *setUp = qobject_cast<ArmOrLeg *>(stack()->currentWidget());
    QVERIFY(setUp);
    // A start wait of zero lets the click's whole path finish before the checks right after it.
    setUp->setStartWaitMs(0);
    auto *confirm = setUp->findChild<QAbstractButton *>(QStringLiteral("confirm_Btn"));
    QVERIFY(confirm && confirm->isVisible());

    // A patient has to be chosen before the set-up page will start a training.
    QVERIFY(TestTrainings::chooseTrainingPatient());
    QSignalSpy pages(MainWindowPageControl::getInstance(), &MainWindowPageControl::signalSwitchPage);
    confirm->click();
    // The orientation question was asked and the game start requested; the
    // record reached the run page through the hub.
    QCOMPARE(closer.count(QStringLiteral("VerticalToHorizonDialog")), 1);
    QVERIFY(!pages.isEmpty());
    // The last page switch the hub announced is to GAME_START; its first argument carries the page
    // as an E_PAGENAME.
    QCOMPARE(pages.last().at(0).value<E_PAGENAME>(), GAME_START);
    const ST_BicycleParam &param = m_window->gameDisplayPage()->bicycleParam();
    // The record the run page got has control state 0, a training time of at least 1 and a
    // resistance between 1 and 20.
    QCOMPARE(int(param.controlState), 0);
    QVERIFY(param.trainTime >= 1);
    QVERIFY(param.trainResistance >= 1 && param.trainResistance <= 20);
}

QAbstractButton *TestMainWindow::button(const char *page, const char *name) const
{
    QWidget *owner = m_window->findChild<QWidget *>(QLatin1String(page));
    // The page is looked up by object name under the window first, then the button under that
    // page; a missing page gives nullptr.
    return owner ? owner->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
}

// A number switches to that page through the hub; the words press what a
// person presses: "more" the set-up page's more-settings button, "save" the
// parameter page's save button, "back" and "user" the title bar's buttons.
void TestMainWindow::perform(const QString &step)
{
    bool isPage = false;
    // A step that parses as an integer is a page number; anything else is looked up as a button
    // word.
    const int page = step.toInt(&isPage);
    if (isPage) {
        MainWindowPageControl::getInstance()->switchPage(page);
        return;
    }
    const QHash<QString, QPair<const char *, const char *>> buttons{
        {QStringLiteral("more"), {"FESCar_Page", "moreConfigure_Btn"}},
        {QStringLiteral("save"), {"trainParam_Page", "confirm_Btn"}},
        {QStringLiteral("back"), {"title_Widget", "back1_Btn"}},
        {QStringLiteral("user"), {"title_Widget", "user_Btn"}},
    };
    QAbstractButton *pressed = button(buttons.value(step).first, buttons.value(step).second);
    // A missing or hidden button fails the test with the step's name; QVERIFY2 returns only from
    // perform, so the caller must check for failure itself.
    QVERIFY2(pressed && pressed->isVisible(), qPrintable(step));
    pressed->click();
}

void TestMainWindow::setUpVariantFollowsThePage_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("page");

    QTest::newRow("FES more settings, back, back, ordinary")
        << QStringList{"6", "more", "back", "back", "4"} << 4;
    QTest::newRow("FES more settings, patients, back, ordinary")
        << QStringList{"6", "more", "user", "back", "4"} << 4;
    QTest::newRow("FES more settings, home, ordinary") << QStringList{"6", "more", "0", "4"} << 4;
    QTest::newRow("FES more settings saved, back, ordinary")
        << QStringList{"6", "more", "save", "back", "4"} << 4;
    // Going back out of the FES cycling variant's more settings must land on page 6, not the
    // ordinary page 4.
    QTest::newRow("FES more settings, back") << QStringList{"6", "more", "back"} << 6;
    QTest::newRow("ordinary more settings, patients, back, FES")
        << QStringList{"4", "more", "user", "back", "6"} << 6;
    QTest::newRow("ordinary more settings, home, FES") << QStringList{"4", "more", "0", "6"} << 6;
    QTest::newRow("ordinary more settings, back") << QStringList{"4", "more", "back"} << 4;
    QTest::newRow("ordinary more settings saved") << QStringList{"4", "more", "save"} << 4;
}

// However the previous set-up page was left, page 4 shows the ordinary set-up
// (every choice open, "确定") and page 6 the FES cycling one (horizontal upper
// or lower limb with active-passive, "下一步").
void TestMainWindow::setUpVariantFollowsThePage()
{
    QFETCH(QStringList, steps);
    QFETCH(int, page);

    // Home first, so no row depends on where the previous row stopped.
    MainWindowPageControl::getInstance()->switchPage(MAIN_PAGE);
    for (const QString &step : steps) {
        perform(step);
        // perform's failed check returns only from perform, so the loop stops here instead of
        // pressing the next button on the wrong page.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(MainWindowPageControl::getInstance()->getCurrentPage(), page);
    // Both page numbers show the same FESCar_Page widget; the buttons checked below tell which
    // variant it is.
    QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("FESCar_Page"));

    const bool ordinary = page == BICYCLE_PARAM_PAGE;
    QCOMPARE(button("FESCar_Page", "confirm_Btn")->isVisible(), ordinary);
    QCOMPARE(button("FESCar_Page", "next_Btn")->isVisible(), !ordinary);
    // These three choices stay checkable in both variants.
    for (const char *name : {"upLimp_Button", "downLimp_Button", "activePassive1_Button"})
        QVERIFY2(button("FESCar_Page", name)->isCheckable(), name);
    // These six choices are checkable only in the ordinary variant.
    for (const char *name : {"verticalUpLimp_Button", "upDownLimp_Button", "passive1_Button",
                             "active1_Button", "assistant1_Button", "speedTrain_Button"})
        QVERIFY2(button("FESCar_Page", name)->isCheckable() == ordinary, name);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
