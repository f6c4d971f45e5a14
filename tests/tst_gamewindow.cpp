// The game's window under a real X server: lookup by class and title, the
// responsiveness test, embedding into the game host, and the road of a game
// from its launch to the home page, with real demo-game processes.

#include "app/cmainwindow.h"
#include "app/mainwindowpagecontrol.h"
#include "comm/configreader.h"
#include "data/cdatabaseinterface.h"
#include "game/gamecontrol.h"
#include "game/gamedatalink.h"
#include "game/gamehost.h"
#include "messagekeeper.h"
#include "platform/gamewindowfinder.h"
#include "processstate.h"
#include "settings/noticedialog.h"
#include "testinstalldir.h"
#include "training/gamedisplaypage.h"
#include "xstructurelog.h"

#include <QDialog>
#include <QFile>
#include <QLayout>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QtTest>

#include <QX11Info>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/types.h>

namespace {

const QString WindowClass = QStringLiteral("UnityWndClass");
// The game-end watch, shortened for the tests; the console's value is
// GameDataLink::GameEndTimeoutMs.
constexpr int EndTimeoutMs = 500;

// A demo game started by the test itself, with options the catalogue cannot give.
class DemoGame
{
public:
    explicit DemoGame(const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(DEMO_GAME_PATH), arguments);
    }
    ~DemoGame()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    bool saw(const QByteArray &text)
    {
        m_output += m_process.readAllStandardOutput();
        return m_output.contains(text);
    }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

void writeCatalogue(const QString &games)
{
    QFile file(QStringLiteral("./DependFile/ConfigFile/gameListConfig.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("<gameList>%1</gameList>").arg(games).toUtf8());
    file.close();
    GameControl::getInstance()->readGameConfig();
}

// Whether the window is mapped and all its ancestors too.
bool isViewable(WId window)
{
    xcb_connection_t *connection = QX11Info::connection();
    xcb_generic_error_t *error = nullptr;
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window)), &error);
    std::free(error);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// Run as a child by the crash test: a console's game host embeds the game's
// window, then the process dies without any clean-up.
int embedAndDie(int gameID)
{
    GameControl::getInstance()->setCurrentGameID(gameID);
    GameHost host;
    if (!QTest::qWaitFor([&] { host.grabWindow(); return host.container() != nullptr; }, 20000))
        return 1;
    QTest::qWait(500);
    std::printf("embedded\n");
    std::fflush(stdout);
    ::raise(SIGKILL);
    return 1;
}

// Run as a child by the leftover test: a console that has started a game from
// the catalogue and embedded its window dies without any clean-up; the game
// lives on.
int launchAndDie(int gameID)
{
    GameControl::getInstance()->readGameConfig();
    GameControl::getInstance()->setCurrentGameID(gameID);
    GameHost host;
    host.startGame();
    if (!QTest::qWaitFor([&] { host.grabWindow(); return host.container() != nullptr; }, 20000))
        return 1;
    QTest::qWait(500);
    std::printf("game %lld\n", static_cast<long long>(host.processId()));
    std::fflush(stdout);
    ::raise(SIGKILL);
    return 1;
}

QStringList shownNoticeTexts()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *notice = qobject_cast<NoticeDialog *>(widget);
        if (notice && notice->isVisible())
            texts << notice->text();
    }
    return texts;
}

void closeNotices()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *notice = qobject_cast<NoticeDialog *>(widget))
            notice->close();
    }
}

// A compositing manager of the test's own, as the console's start script runs
// one; its X errors go to its standard error.
class Compositor
{
public:
    explicit Compositor(const QString &program)
    {
        m_process.start(program, {QStringLiteral("-n")});
    }
    ~Compositor()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    // It has taken the screen's compositing selection.
    bool isCompositing() const
    {
        xcb_connection_t *connection = QX11Info::connection();
        const char name[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            return false;
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        std::free(atom);
        return owned;
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QByteArray errors()
    {
        m_errors += m_process.readAllStandardError();
        return m_errors;
    }

private:
    QProcess m_process;
    QByteArray m_errors;
};

// Where the window was mapped, in order: "root" or "host".
QStringList mapPlaces(const XStructureLog &log, WId window, WId host)
{
    QStringList places;
    for (const XStructureLog::Event &event : log.events(window)) {
        if (event.type != XCB_MAP_NOTIFY)
            continue;
        places << (event.where == log.root() ? QStringLiteral("root")
                                             : event.where == host ? QStringLiteral("host") : QStringLiteral("other"));
    }
    return places;
}

// The link's word on a "3" while no game it launched is awaited.
const QString UnawaitedStart = QStringLiteral("a game said it runs while none the console launched is awaited: ignored");

const QString NotStarted = QStringLiteral("游戏未能启动，请检查游戏的安装后重试。");

} // namespace

class TestGameWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void lookupByClassAndTitle();
    void windowFoundOnFirstTickStopsTheSearch();
    void secondLaunchReplacesTheEmbedding();
    void reusedWindowIdEmbeddedWithOneMap_data();
    void reusedWindowIdEmbeddedWithOneMap();
    void gameRoadFromLaunchToHome();
    void killedGameReturnsHomeAfterStop();
    void gameIgnoringStopIsTakenAsEnded();
    void gameWithoutWindowGivesUp();
    void leftoverGameOfDeadConsoleIsEnded();
    void foreignProgramOnGamePortLeftAlone();
    void crashedConsoleLeavesTheGameOnTheDesktop();
    void quitHandsTheWindowBack();

private:
    QStackedWidget *stack() const { return m_window->findChild<QStackedWidget *>(QStringLiteral("stackedWidget")); }
    GameHost *host() const { return m_window->gameHost(); }
    GameDataLink *link() const { return m_window->gameDisplayPage()->gameLink(); }
    WId waitForWindow(int gameID);
    bool waitForEmbedding(QSignalSpy &embedded, bool runPageShown);
    void startFromCatalogue(int gameID);

    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<CMainWindow> m_window;
    GameWindowFinder m_finder;
};

void TestGameWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_dir = std::make_unique<TestInstallDir>();
    QVERIFY(m_dir->installGames());
    m_dir->writeConfig(QStringLiteral("<communicateType type=\"-1\"/>"));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
    QVERIFY(m_dir->openDatabase());
    GameControl::getInstance()->readGameConfig();
    m_window = std::make_unique<CMainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestGameWindow::cleanupTestCase()
{
    m_window.reset();
}

void TestGameWindow::init()
{
    closeNotices();
    MainWindowPageControl::getInstance()->switchPage(MAIN_PAGE);
}

WId TestGameWindow::waitForWindow(int gameID)
{
    WId window = 0;
    (void)QTest::qWaitFor([&] { return (window = m_finder.findWindow(WindowClass, GameHost::windowTitle(gameID))) != 0; },
                    20000);
    return window;
}

// A window embedded since the spy was made (window ids are reused by the X
// server), and the run page shown when asked for.
bool TestGameWindow::waitForEmbedding(QSignalSpy &embedded, bool runPageShown)
{
    return QTest::qWaitFor(
        [&] { return !embedded.isEmpty() && (!runPageShown || m_window->gameDisplayPage()->isVisible()); }, 20000);
}

// The set-up page's hand-over: the chosen game, then the page switch to the run page.
void TestGameWindow::startFromCatalogue(int gameID)
{
    GameControl::getInstance()->setCurrentGameID(gameID);
    MainWindowPageControl::getInstance()->switchPage(GAME_START);
}

void TestGameWindow::lookupByClassAndTitle()
{
    DemoGame game({QStringLiteral("--id"), QStringLiteral("3"), QStringLiteral("--port"), QStringLiteral("12001"),
                   QStringLiteral("--no-ready")});
    const WId window = waitForWindow(3);
    QVERIFY(window != 0);
    QCOMPARE(m_finder.findWindow(WindowClass, GameHost::windowTitle(4)), WId(0));
    QCOMPARE(m_finder.findWindow(QStringLiteral("OtherClass"), GameHost::windowTitle(3)), WId(0));
    QCOMPARE(m_finder.findWindow(WindowClass, GameHost::windowTitle(3).left(10)), WId(0));

    QVERIFY(!m_finder.isHung(window, 2000));
    ::kill(pid_t(game.process().processId()), SIGSTOP);
    QVERIFY(m_finder.isHung(window));
    ::kill(pid_t(game.process().processId()), SIGCONT);
    QVERIFY(!m_finder.isHung(window, 2000));

    game.process().kill();
    QTRY_VERIFY_WITH_TIMEOUT(!m_finder.windowExists(window), 10000);
}

void TestGameWindow::windowFoundOnFirstTickStopsTheSearch()
{
    // The game runs already; its catalogue entry starts nothing.
    writeCatalogue(QStringLiteral("<game ID=\"1\" path=\"\" gameName=\"\"/>"));
    DemoGame game({QStringLiteral("--id"), QStringLiteral("1"), QStringLiteral("--port"), QStringLiteral("12001"),
                   QStringLiteral("--no-ready")});
    const WId window = waitForWindow(1);
    QVERIFY(window != 0);

    QSignalSpy ticks(host()->searchTimer(), &QTimer::timeout);
    startFromCatalogue(1);
    QVERIFY(host()->searchTimer()->isActive());
    QCOMPARE(host()->searchTimer()->interval(), GameHost::SearchIntervalMs);
    QTRY_VERIFY_WITH_TIMEOUT(host()->container() != nullptr, 5000);
    QVERIFY(!host()->searchTimer()->isActive());
    QTest::qWait(3 * GameHost::SearchIntervalMs);
    QCOMPARE(ticks.size(), 1);

    QDialog *hostDialog = m_window->gameHostDialog();
    QVERIFY(hostDialog->isVisible());
    QCOMPARE(hostDialog->geometry(), QRect(0, 100, 1920, 980));
    QVERIFY(hostDialog->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(host()->embeddedWindow()->winId(), window);
    QCOMPARE(hostDialog->layout()->contentsMargins(), QMargins());
    QCOMPARE(hostDialog->layout()->indexOf(host()->container()), 0);
    // Embedded, it is no longer a top-level window.
    QTRY_COMPARE_WITH_TIMEOUT(m_finder.findWindow(WindowClass, GameHost::windowTitle(1)), WId(0), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(host()->container()->size(), QSize(1920, 980), 5000);
}

void TestGameWindow::secondLaunchReplacesTheEmbedding()
{
    writeCatalogue(QStringLiteral("<game ID=\"1\" path=\"\" gameName=\"\"/>"));
    DemoGame first({QStringLiteral("--id"), QStringLiteral("1"), QStringLiteral("--port"), QStringLiteral("12001"),
                    QStringLiteral("--no-ready")});
    const WId firstWindow = waitForWindow(1);
    QVERIFY(firstWindow != 0);
    QSignalSpy embedded(host(), &GameHost::signalWindowEmbedded);
    startFromCatalogue(1);
    QVERIFY(waitForEmbedding(embedded, false));
    QCOMPARE(host()->embeddedWindow()->winId(), firstWindow);
    const QPointer<QLayout> firstLayout = m_window->gameHostDialog()->layout();
    const QPointer<QWidget> firstContainer = host()->container();

    // The second game comes from the installed catalogue.
    writeCatalogue(QStringLiteral("<game ID=\"2\" path=\"./games/\" gameName=\"demo-game-2\"/>"));
    embedded.clear();
    startFromCatalogue(2);
    QVERIFY(waitForEmbedding(embedded, false));
    QVERIFY(firstLayout.isNull());
    QVERIFY(firstContainer.isNull());
    QCOMPARE(m_window->gameHostDialog()->layout()->indexOf(host()->container()), 0);
    // The first game, still running, is back on the desktop rather than destroyed.
    QVERIFY(m_finder.windowExists(firstWindow));
    QTRY_COMPARE_WITH_TIMEOUT(m_finder.findWindow(WindowClass, GameHost::windowTitle(1)), firstWindow, 5000);

    // The second game said it runs; stopping it ends it.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->gameDisplayPage()->isVisible(), 10000);
    link()->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->gameDisplayPage()->isVisible(), 10000);
}

void TestGameWindow::reusedWindowIdEmbeddedWithOneMap_data()
{
    QTest::addColumn<bool>("composited");
    QTest::newRow("no compositor") << false;
    QTest::newRow("xcompmgr") << true;
}

// The X server hands a client that has gone its window ids to the next client
// that connects, here the next game: its window has the id of the window
// embedded before. The new window is embedded like any other: the game shows
// it on the root, the console maps it once, into the host, and never on the
// root over the run page (where it would flash, and a compositor mapping,
// unmapping and mapping it at once fails).
void TestGameWindow::reusedWindowIdEmbeddedWithOneMap()
{
    QFETCH(bool, composited);
    std::unique_ptr<Compositor> compositor;
    if (composited) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (program.isEmpty())
            QSKIP("xcompmgr is not installed (scripts/setup.sh installs it)");
        compositor = std::make_unique<Compositor>(program);
        QTRY_VERIFY_WITH_TIMEOUT(compositor->isCompositing(), 10000);
    }
    // Connected before the games, so that neither takes a slot one of them left.
    XStructureLog log;
    QVERIFY(log.isValid());
    QCOMPARE(m_finder.findWindow(WindowClass, GameHost::windowTitle(1)), WId(0));
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    writeCatalogue(QStringLiteral("<game ID=\"1\" path=\"./games/\" gameName=\"demo-game-1\"/>"));
    QSignalSpy embedded(host(), &GameHost::signalWindowEmbedded);
    startFromCatalogue(1);
    QVERIFY(waitForEmbedding(embedded, true));
    const WId oldWindow = host()->embeddedWindow()->winId();
    const qint64 oldGame = host()->processId();
    link()->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(isProcessGone(oldGame) && !m_finder.windowExists(oldWindow), 10000);

    const WId hostWindow = m_window->gameHostDialog()->windowHandle()->winId();
    log.watch(log.root());
    log.watch(hostWindow);
    log.read();
    log.clear();
    embedded.clear();
    startFromCatalogue(1);
    QVERIFY(waitForEmbedding(embedded, true));
    const WId newWindow = host()->embeddedWindow()->winId();
    QVERIFY(host()->processId() != oldGame);
    QVERIFY2(newWindow == oldWindow, "the new game's window did not get the old one's id: nothing was tested");
    QTRY_VERIFY_WITH_TIMEOUT(isViewable(newWindow), 5000);
    log.read();
    const QStringList places = mapPlaces(log, newWindow, hostWindow);
    const bool shownByTheGame = places == QStringList{QStringLiteral("root"), QStringLiteral("host")};
    const bool foundBeforeShown = places == QStringList{QStringLiteral("host")};
    QVERIFY2(shownByTheGame || foundBeforeShown, qPrintable(log.describe(newWindow)));

    link()->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 10000);
    if (compositor) {
        QVERIFY(compositor->isRunning());
        // xcompmgr asks for the tree of a window the game has just destroyed now
        // and then (QueryTree, request 15): that race is its own and harmless.
        QByteArray errors;
        for (const QByteArray &line : compositor->errors().split('\n')) {
            if (!(line.contains("BadWindow") && line.contains("request 15 ")))
                errors += line + '\n';
        }
        QVERIFY2(!errors.contains("error"), compositor->errors().constData());
    }
}

void TestGameWindow::gameRoadFromLaunchToHome()
{
    writeCatalogue(QStringLiteral("<game ID=\"3\" path=\"./games/\" gameName=\"demo-game-3\"/>"));
    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
    QSignalSpy embedded(host(), &GameHost::signalWindowEmbedded);
    startFromCatalogue(3);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QVERIFY(waitForEmbedding(embedded, true));
    QVERIFY(link()->isGameRunning());
    QVERIFY(m_window->gameHostDialog()->isVisible());

    const qint64 pid = host()->processId();
    QVERIFY(pid > 0);
    link()->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 10000);
    QVERIFY(!m_window->gameHostDialog()->isVisible());
    QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("Main_Page"));
    QTRY_VERIFY_WITH_TIMEOUT(isProcessGone(pid), 10000);
}

void TestGameWindow::killedGameReturnsHomeAfterStop()
{
    writeCatalogue(QStringLiteral("<game ID=\"4\" path=\"./games/\" gameName=\"demo-game-4\"/>"));
    QSignalSpy embedded(host(), &GameHost::signalWindowEmbedded);
    startFromCatalogue(4);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QVERIFY(waitForEmbedding(embedded, true));
    ::kill(pid_t(host()->processId()), SIGKILL);

    QSignalSpy gone(host(), &GameHost::signalGameGone);
    link()->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 10000);
    QCOMPARE(gone.size(), 1);
    QVERIFY(!link()->isGameRunning());
    QVERIFY(!m_window->gameHostDialog()->isVisible());
    QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("Main_Page"));
}

void TestGameWindow::gameIgnoringStopIsTakenAsEnded()
{
    writeCatalogue(QStringLiteral("<game ID=\"1\" path=\"\" gameName=\"\"/>"));
    DemoGame game({QStringLiteral("--id"), QStringLiteral("1"), QStringLiteral("--ignore-stop")});
    QSignalSpy embedded(host(), &GameHost::signalWindowEmbedded);
    startFromCatalogue(1);
    GameDisplayPage *runPage = m_window->gameDisplayPage();
    QVERIFY(waitForEmbedding(embedded, true));

    QSignalSpy gone(host(), &GameHost::signalGameGone);
    link()->setGameEndTimeoutMs(EndTimeoutMs);
    const auto restoreTimeout = qScopeGuard([this] { link()->setGameEndTimeoutMs(GameDataLink::GameEndTimeoutMs); });
    link()->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(!runPage->isVisible(), 10000);
    QVERIFY(gone.isEmpty());
    QVERIFY(game.saw("\"GameState\":0"));
    QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("Main_Page"));
    // The stop is no longer repeated.
    game.saw(QByteArray());
    QTest::qWait(500);
    QVERIFY(!game.process().readAllStandardOutput().contains("GameState"));
}

void TestGameWindow::gameWithoutWindowGivesUp()
{
    // The entry starts nothing, so no window ever appears.
    writeCatalogue(QStringLiteral("<game ID=\"2\" path=\"\" gameName=\"\"/>"));
    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
    host()->setStartTimeoutMs(1000);
    const auto restoreTimeout = qScopeGuard([this] { host()->setStartTimeoutMs(GameHost::DefaultStartTimeoutMs); });
    startFromCatalogue(2);
    QTRY_COMPARE_WITH_TIMEOUT(shownNoticeTexts(), QStringList{NotStarted}, 10000);
    closeNotices();
    QVERIFY(!host()->searchTimer()->isActive());
    QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("FESCar_Page"));
    QWidget *back = m_window->findChild<QWidget *>(QStringLiteral("back1_Btn"));
    QVERIFY(back->isVisible());
}

// A console killed while its game ran left the game on the desktop, holding
// the game port: the next start ends it, and the game that starts is the one
// embedded and heard.
void TestGameWindow::leftoverGameOfDeadConsoleIsEnded()
{
    writeCatalogue(QStringLiteral("<game ID=\"2\" path=\"./games/\" gameName=\"demo-game-2\"/>"));
    MessageKeeper::install();
    const auto stopKeeping = qScopeGuard([] { MessageKeeper::uninstall(); });
    QProcess console;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LAUNCH_AND_DIE"), QStringLiteral("2"));
    console.setProcessEnvironment(environment);
    console.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(console.waitForFinished(30000));
    QCOMPARE(console.exitStatus(), QProcess::CrashExit);
    const QByteArray output = console.readAllStandardOutput();
    const int at = output.indexOf("game ");
    QVERIFY2(at >= 0, output.constData());
    const qint64 oldGame = output.mid(at + 5).trimmed().toLongLong();
    QVERIFY(oldGame > 0);
    const auto killOldGame = qScopeGuard([oldGame] { ::kill(pid_t(oldGame), SIGKILL); });
    QVERIFY(!isProcessGone(oldGame));
    const WId oldWindow = waitForWindow(2);
    QCOMPARE(m_finder.windowProcessId(oldWindow), oldGame);
    // The old game says "3" to this console too (it listens where the dead one
    // did), which launched no game: the run page stays hidden.
    QTRY_VERIFY_WITH_TIMEOUT(MessageKeeper::messages().contains(UnawaitedStart), 10000);
    QVERIFY(!link()->isGameRunning());
    QVERIFY(!m_window->gameDisplayPage()->isVisible());

    QSignalSpy embedded(host(), &GameHost::signalWindowEmbedded);
    startFromCatalogue(2);
    QVERIFY(isProcessGone(oldGame));
    QVERIFY(waitForEmbedding(embedded, true));
    const qint64 newGame = host()->processId();
    QVERIFY(newGame > 0 && newGame != oldGame);
    QCOMPARE(m_finder.windowProcessId(host()->embeddedWindow()->winId()), newGame);
    QVERIFY(shownNoticeTexts().isEmpty());

    link()->sendGameStop();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->gameDisplayPage()->isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(isProcessGone(newGame), 10000);
}

// A program that is not one of the catalogue's games, with a game's window and
// the game port, is never ended: the game cannot start, and the therapist is
// told at once.
void TestGameWindow::foreignProgramOnGamePortLeftAlone()
{
    writeCatalogue(QStringLiteral("<game ID=\"2\" path=\"./games/\" gameName=\"demo-game-2\"/>"));
    // The demo game of the build, not the installation's file.
    DemoGame foreign({QStringLiteral("--id"), QStringLiteral("2"), QStringLiteral("--no-ready")});
    const WId window = waitForWindow(2);
    QVERIFY(window != 0);
    QTRY_VERIFY_WITH_TIMEOUT(foreign.saw("ready"), 10000);

    MainWindowPageControl::getInstance()->switchPage(BICYCLE_PARAM_PAGE);
    startFromCatalogue(2);
    QTRY_COMPARE_WITH_TIMEOUT(shownNoticeTexts(), QStringList{NotStarted}, 10000);
    closeNotices();
    QCOMPARE(foreign.process().state(), QProcess::Running);
    QVERIFY(m_finder.windowExists(window));
    QCOMPARE(stack()->currentWidget()->objectName(), QStringLiteral("FESCar_Page"));
    QVERIFY(!m_window->gameDisplayPage()->isVisible());
}

void TestGameWindow::crashedConsoleLeavesTheGameOnTheDesktop()
{
    DemoGame game({QStringLiteral("--id"), QStringLiteral("2"), QStringLiteral("--port"), QStringLiteral("12001"),
                   QStringLiteral("--no-ready")});
    const WId window = waitForWindow(2);
    QVERIFY(window != 0);

    QProcess console;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("EMBED_AND_DIE"), QStringLiteral("2"));
    console.setProcessEnvironment(environment);
    console.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(console.waitForFinished(30000));
    QVERIFY(console.readAllStandardOutput().contains("embedded"));
    QCOMPARE(console.exitStatus(), QProcess::CrashExit);

    // The X server handed the window back to the root, mapped.
    QTRY_COMPARE_WITH_TIMEOUT(m_finder.findWindow(WindowClass, GameHost::windowTitle(2)), window, 5000);
    QVERIFY(isViewable(window));
    QCOMPARE(game.process().state(), QProcess::Running);
}

// Last: the main window goes.
void TestGameWindow::quitHandsTheWindowBack()
{
    writeCatalogue(QStringLiteral("<game ID=\"1\" path=\"\" gameName=\"\"/>"));
    DemoGame game({QStringLiteral("--id"), QStringLiteral("1"), QStringLiteral("--ignore-stop")});
    QSignalSpy embedded(host(), &GameHost::signalWindowEmbedded);
    startFromCatalogue(1);
    QVERIFY(waitForEmbedding(embedded, false));
    const WId window = host()->embeddedWindow()->winId();

    m_window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(game.saw("\"GameState\":0"), 5000);
    QVERIFY(m_finder.windowExists(window));
    QTRY_COMPARE_WITH_TIMEOUT(m_finder.findWindow(WindowClass, GameHost::windowTitle(1)), window, 5000);
    QVERIFY(isViewable(window));
    QCOMPARE(game.process().state(), QProcess::Running);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int crashGameID = qEnvironmentVariableIntValue("EMBED_AND_DIE");
    if (crashGameID > 0)
        return embedAndDie(crashGameID);
    const int launchGameID = qEnvironmentVariableIntValue("LAUNCH_AND_DIE");
    if (launchGameID > 0)
        return launchAndDie(launchGameID);
    TestGameWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gamewindow.moc"
