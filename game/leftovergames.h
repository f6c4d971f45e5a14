#ifndef LEFTOVERGAMES_H
#define LEFTOVERGAMES_H

#include <QList>
#include <QPair>
#include <QStringList>
#include <QtGlobal>
#include <qwindowdefs.h>

class GameWindowFinder;

// Games of the catalogue left running from an earlier run: a console that
// died with its game embedded leaves the game on the desktop, holding the game
// port. The next game could not bind the port and ends, and the old game's
// window would be embedded in its place, so the old game is ended first.
//
// A process is a candidate when it owns a top-level window with a game's
// fixed class and title, or holds the game port. It is ended only when it
// runs one of the catalogue's executables: any other process is left alone.
class LeftoverGames
{
public:
    static constexpr int TermWaitMs = 2000;
    static constexpr int KillWaitMs = 1000;
    // How long the ended games' windows may take to go.
    static constexpr int WindowWaitMs = 1000;

    LeftoverGames(GameWindowFinder &finder, quint16 gamePort);

    // The executables of the current catalogue (path + gameName of every entry).
    static QStringList catalogueExecutables();
    // The processes that own a game's window or the game port.
    QList<qint64> candidates();
    // Ends every candidate that runs one of the executables (SIGTERM, then
    // SIGKILL), and waits a little for their windows to go. Returns how many
    // were ended. Blocks while it waits.
    int endAll(const QStringList &executables);

private:
    QString matchingExecutable(qint64 pid, const QStringList &executables) const;
    void waitForWindowsToGo(const QList<WId> &windows);

    GameWindowFinder &m_finder;
    const quint16 m_gamePort;
    // The game windows found by the last candidates(), and their owners.
    QList<QPair<WId, qint64>> m_windows;
};

#endif // LEFTOVERGAMES_H
