/*
 * Launches the current catalogue game, searches for its window and embeds it into a frameless host
 * dialog, while three timers decide how the start turns out. startGame() first ends leftover
 * games, then starts the search, start-timeout and liveness timers together. grabWindow(), one
 * search tick, stops the first two once the window is found, and embed() wraps it. gameRunning()
 * and gameEnded() stop the timers from the game's reports. giveUpStart() and slotCheckLiveness()
 * turn a failed launch, a timeout or a lost process or window into signals, with m_embeddedOwner
 * and m_windowOfCurrentGame deciding whether the embedded window is still the current game's.
 */
#include "game/gamehost.h"

#include "app/logcategories.h"
#include "game/gamecontrol.h"
#include "game/gamedatalink.h"
#include "game/leftovergames.h"
#include "platform/gameprocesslauncher.h"
#include "platform/gamewindowfinder.h"
#include "platform/processlookup.h"

#include <QDialog>
#include <QGridLayout>
#include <QMetaEnum>
#include <QTimer>

namespace {
// The host's fixed rectangle, set at construction and applied again with resize and move after
// each embed.
const QRect HostGeometry(0, 100, 1920, 980);
} // namespace

const char *const GameHost::WindowClass = "UnityWndClass";

GameHost::GameHost(QObject *parent)
    : QObject(parent)
    , m_launcher(new GameProcessLauncher(this))
    , m_finder(std::make_unique<GameWindowFinder>())
    , m_hostDialog(new QDialog)
    , m_searchTimer(new QTimer(this))
    , m_startTimeout(new QTimer(this))
    , m_livenessTimer(new QTimer(this))
{
    // The dialog has no QObject parent, so the destructor deletes it.
    m_hostDialog->setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    m_hostDialog->setGeometry(HostGeometry);
    m_searchTimer->setInterval(SearchIntervalMs);
    m_startTimeout->setSingleShot(true);
    // Holds until setStartTimeoutMs() changes it.
    m_startTimeout->setInterval(DefaultStartTimeoutMs);
    m_livenessTimer->setInterval(LivenessCheckMs);
    connect(m_startTimeout, &QTimer::timeout, this, &GameHost::slotStartTimeout);
    connect(m_livenessTimer, &QTimer::timeout, this, &GameHost::slotCheckLiveness);
    connect(m_launcher, &GameProcessLauncher::errorOccurred, this, &GameHost::slotLaunchError);
}

GameHost::~GameHost()
{
    // Deleting the dialog also deletes the container and the window wrapper it owns, which is why
    // releaseGame() hands a live window to the desktop first.
    delete m_hostDialog;
}

QString GameHost::windowTitle(int gameID)
{
    switch (gameID) {
    // These titles must match the game window exactly; LeftoverGames searches IDs 1 to 4 by the
    // same titles.
    case 1: return QStringLiteral("QV_KRB001_SingleplayerBicycleRace");
    case 2: return QStringLiteral("QV_KRB002_MultiplayerBicycleRace_LBY");
    case 3: return QStringLiteral("QV_KRB003_MultiplayerRaceSciFi");
    case 4: return QStringLiteral("QV_KRB004_CatchFish");
    default: return QString();
    }
}

void GameHost::setStartTimeoutMs(int ms)
{
    m_startTimeout->setInterval(ms);
}

qint64 GameHost::processId() const
{
    return m_launcher->processId();
}

void GameHost::startGame()
{
    // Blocks while leftovers are ended and their windows awaited, so that an old game cannot hold
    // the port or be embedded in the new one's place.
    endLeftoverGames();
    // Reset for each launch so that the liveness check does not judge the new game by the previous
    // game's state or window.
    m_gameRunning = false;
    m_windowOfCurrentGame = false;
    const ST_GameMsg game = GameControl::getInstance()->getCurrentGameMsg();
    m_searchTimer->start(SearchIntervalMs);
    m_startTimeout->start();
    m_livenessTimer->start();
    // Awaiting is announced before the process starts, so a launch error always finds it already
    // set.
    emit signalAwaitingGame(true);
    startGameProcess(game.path + game.gameName);
}

void GameHost::endLeftoverGames()
{
    LeftoverGames leftovers(*m_finder, GameDataLink::DefaultGamePort);
    leftovers.endAll(LeftoverGames::catalogueExecutables());
}

// An executable that cannot be started is known at once.
void GameHost::slotLaunchError(QProcess::ProcessError error)
{
    qCDebug(lcGame) << QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error);
    // Other errors are left to the liveness check, and a start failure after the window was found
    // (search timer stopped) is ignored.
    if (error != QProcess::FailedToStart || !m_searchTimer->isActive())
        return;
    qCWarning(lcGame) << "the game could not be started";
    giveUpStart();
}

// The page switch that started the game is still under way: the failure is
// handed on once it has returned.
void GameHost::giveUpStart()
{
    m_searchTimer->stop();
    m_startTimeout->stop();
    m_livenessTimer->stop();
    emit signalAwaitingGame(false);
    // A zero timer delivers the failure from the event loop, after the caller of startGame() has
    // returned.
    QTimer::singleShot(0, this, &GameHost::signalGameDidNotStart);
}

void GameHost::startGameProcess(const QString &path)
{
    m_launcher->start(path);
}

void GameHost::grabWindow()
{
    const QString title = windowTitle(GameControl::getInstance()->getCurrentGameMsg().ID);
    // For an ID outside 1 to 4, every tick returns here until the start timeout gives up.
    if (title.isEmpty())
        return;
    const WId window = m_finder->findWindow(QString::fromLatin1(WindowClass), title);
    // The window is not there yet; the next tick tries again.
    if (window == 0)
        return;
    // A hung window is only logged and is still embedded.
    if (m_finder->isHung(window))
        qCDebug(lcGame).noquote() << QStringLiteral("正在运行");
    m_searchTimer->stop();
    m_startTimeout->stop();
    embed(window);
}

void GameHost::embed(WId window)
{
    dropEmbedding();
    m_embeddedWindow = QWindow::fromWinId(window);
    // The owner is fixed now; hasLiveWindow() later checks the window against it.
    m_embeddedOwner = ownerOf(window);
    m_container = QWidget::createWindowContainer(m_embeddedWindow, m_hostDialog);
    GameWindowFinder::keepOnConsoleExit(window);
    auto *layout = new QGridLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    // The old layout is deleted first, because setLayout() does nothing on a widget that already
    // has one.
    delete m_hostDialog->layout();
    m_hostDialog->setLayout(layout);
    m_hostDialog->show();
    m_hostDialog->resize(HostGeometry.size());
    m_hostDialog->move(HostGeometry.topLeft());
    m_windowOfCurrentGame = true;
    qCInfo(lcGame) << "game window" << window << "embedded";
    emit signalWindowEmbedded();
}

// The process a window belongs to: as the window says, else the game
// launched last.
qint64 GameHost::ownerOf(WId window)
{
    const qint64 named = m_finder->windowProcessId(window);
    // For example, a window that names no process (0) while the launcher holds process 500 gets
    // owner 500. If both are 0, the owner stays 0 and the window counts while it exists.
    return named > 0 ? named : m_launcher->processId();
}

// The previous game's wrappers go; its window, when that game still lives, is
// handed back to the desktop, or it would be destroyed with its container. A
// window that has only its id from it (another client's, perhaps the new
// game's) is left as it is.
void GameHost::dropEmbedding()
{
    // Id and liveness are read before the container goes, since deleting it also ends
    // m_embeddedWindow.
    const WId window = embeddedId();
    const bool live = hasLiveWindow();
    // Detached before deletion so the live game's window is not destroyed with its container.
    if (live)
        GameWindowFinder::detachToDesktop(window);
    delete m_container; // and with it the window's wrapper
    m_embeddedOwner = 0;
    if (live)
        GameWindowFinder::showOnDesktop(window);
}

void GameHost::gameRunning()
{
    m_gameRunning = true;
    m_startTimeout->stop();
    emit signalAwaitingGame(false);
}

void GameHost::gameEnded()
{
    m_gameRunning = false;
    m_searchTimer->stop();
    m_startTimeout->stop();
    m_livenessTimer->stop();
    emit signalAwaitingGame(false);
}

void GameHost::watchGameEnd()
{
    // Only the timer is started; m_gameRunning and m_windowOfCurrentGame keep their values.
    m_livenessTimer->start();
}

bool GameHost::hasLiveWindow()
{
    const WId window = embeddedId();
    if (window == 0 || !m_finder->windowExists(window))
        return false;
    // With no known owner, existence alone counts.
    if (m_embeddedOwner <= 0)
        return true;
    const qint64 named = m_finder->windowProcessId(window);
    // A window that names no process (0) passes. For example, with owner 500 gone and the id
    // reused by process 600, named is 600, so the result is false.
    return !ProcessLookup::isGone(m_embeddedOwner) && (named == 0 || named == m_embeddedOwner);
}

void GameHost::releaseGame()
{
    gameEnded();
    if (hasLiveWindow())
        qCInfo(lcGame) << "handing the game window" << embeddedId() << "back to the desktop";
    dropEmbedding();
}

void GameHost::slotStartTimeout()
{
    // A timeout after the window was found (search timer already stopped) is ignored.
    if (!m_searchTimer->isActive())
        return;
    qCWarning(lcGame) << "the game's window did not appear within" << m_startTimeout->interval() << "ms";
    giveUpStart();
}

void GameHost::slotCheckLiveness()
{
    // A gone window only counts once the current game's window was embedded; before that, only the
    // process is checked.
    const bool windowGone = m_windowOfCurrentGame && !hasLiveWindow();
    if (m_launcher->isRunning() && !windowGone)
        return;
    m_livenessTimer->stop();
    // The game never said it runs, so this is a failed start, not a gone game.
    if (!m_gameRunning) {
        // Its window may have been embedded, but the run page never shows.
        qCWarning(lcGame) << "the game ended before it said it runs";
        giveUpStart();
        return;
    }
    qCWarning(lcGame) << "the game's process or window is gone";
    emit signalGameGone();
}
