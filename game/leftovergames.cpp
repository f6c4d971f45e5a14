/*
 * Finds and ends processes from an earlier run that still show a game window or hold the game
 * port. candidates() gathers process ids from the four fixed window titles and from the port's
 * owners, recording each found window with its owner. endAll() ends only the candidates running a
 * catalogue executable, then waits for the ended processes' windows so that a following window
 * search does not find them. endAll() calls candidates() itself before reading the window list.
 */
#include "game/leftovergames.h"

#include "app/logcategories.h"
#include "game/gamecontrol.h"
#include "game/gamehost.h"
#include "platform/gamewindowfinder.h"
#include "platform/processlookup.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr int WindowPollMs = 20;
// The same 1 to 4 range for which GameHost::windowTitle() gives titles.
constexpr int FirstGameID = 1;
constexpr int LastGameID = 4;
} // namespace

LeftoverGames::LeftoverGames(GameWindowFinder &finder, quint16 gamePort)
    : m_finder(finder)
    , m_gamePort(gamePort)
{
}

QStringList LeftoverGames::catalogueExecutables()
{
    QStringList executables;
    const GameControl *games = GameControl::getInstance();
    for (int id : games->gameIDs()) {
        const ST_GameMsg game = games->getGameMsgByID(id);
        const QString executable = game.path + game.gameName;
        // An entry whose path and name are both empty adds nothing.
        if (!executable.isEmpty())
            executables << executable;
    }
    return executables;
}

QList<qint64> LeftoverGames::candidates()
{
    QList<qint64> pids;
    // Cleared on each call, so m_windows reflects only the latest search.
    m_windows.clear();
    const QString windowClass = QString::fromLatin1(GameHost::WindowClass);
    for (int id = FirstGameID; id <= LastGameID; ++id) {
        const WId window = m_finder.findWindow(windowClass, GameHost::windowTitle(id));
        if (window == 0)
            continue;
        const qint64 pid = m_finder.windowProcessId(window);
        m_windows.append({window, pid});
        // Two titles owned by one process give a single candidate; a window without a pid is kept
        // in m_windows, but no ended pid ever matches it.
        if (pid > 0 && !pids.contains(pid))
            pids << pid;
        else if (pid <= 0)
            qCWarning(lcGame) << "a window of game" << id << "is on the desktop, but does not tell its process";
    }
    for (qint64 pid : ProcessLookup::udpPortOwners(m_gamePort)) {
        if (!pids.contains(pid))
            pids << pid;
    }
    // The console's own process is never a candidate, even when the window or port search finds
    // it.
    pids.removeAll(ProcessLookup::currentProcessId());
    return pids;
}

QString LeftoverGames::matchingExecutable(qint64 pid, const QStringList &executables) const
{
    for (const QString &executable : executables) {
        // The first matching entry in list order is reported.
        if (ProcessLookup::runsExecutable(pid, executable))
            return executable;
    }
    return QString();
}

int LeftoverGames::endAll(const QStringList &executables)
{
    int ended = 0;
    QList<WId> endedWindows;
    for (qint64 pid : candidates()) {
        const QString executable = matchingExecutable(pid, executables);
        if (executable.isEmpty()) {
            qCWarning(lcGame).noquote() << QStringLiteral("process %1 (%2) has a game's window or the game port %3, but "
                                                          "is not one of the catalogue's games: it is left alone")
                                               .arg(pid)
                                               .arg(ProcessLookup::executablePath(pid))
                                               .arg(m_gamePort);
            continue;
        }
        qCWarning(lcGame).noquote() << QStringLiteral("the game %1 (process %2) is still running from an earlier run: "
                                                      "it is ended")
                                           .arg(executable)
                                           .arg(pid);
        // A process that cannot be ended is logged and skipped, and its windows are not awaited.
        if (!ProcessLookup::endProcess(pid, TermWaitMs, KillWaitMs)) {
            qCWarning(lcGame) << "process" << pid << "could not be ended";
            continue;
        }
        qCInfo(lcGame) << "process" << pid << "ended";
        ++ended;
        for (const QPair<WId, qint64> &window : qAsConst(m_windows)) {
            if (window.second == pid)
                endedWindows << window.first;
        }
    }
    // Waiting happens once, after every candidate has been handled.
    waitForWindowsToGo(endedWindows);
    return ended;
}

// The X server destroys a client's windows once it notices the client's
// connection closed; until then the search could still find them.
void LeftoverGames::waitForWindowsToGo(const QList<WId> &windows)
{
    // One clock serves all windows, so the total wait is capped at WindowWaitMs; if the first
    // window takes 800 ms, the rest share the remaining 200 ms.
    QElapsedTimer clock;
    clock.start();
    for (WId window : windows) {
        // Polls every 20 ms and blocks the calling thread meanwhile.
        while (m_finder.windowExists(window) && clock.elapsed() < WindowWaitMs)
            QThread::msleep(WindowPollMs);
    }
}
