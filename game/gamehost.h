#ifndef GAMEHOST_H
#define GAMEHOST_H

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <memory>

class GameProcessLauncher;
class GameWindowFinder;
class QDialog;
class QTimer;

// The main window's side of a game: starts the chosen game, looks for its
// window every 300 ms and embeds it into the game host, a frameless window
// under the title bar that the run page is laid over.
//
// Before a game starts, a game of the catalogue left running from an earlier
// run is ended (LeftoverGames).
//
// It also watches the game where the console would otherwise wait for ever: a
// game that cannot be started, that ends before it says it runs, or whose
// window does not appear within the start timeout is given up; and from the
// launch until the game has ended, a game whose process or window is gone is
// reported, so that the run page can act.
//
// The X server hands the window ids of a client that has gone to the next
// client, often the next game: the embedded window is taken as the embedded
// game's only while its owner still lives and owns it, so that a new game's
// window with the old one's id is embedded like any other, never handed to
// the desktop first.
class GameHost : public QObject
{
    Q_OBJECT
public:
    static constexpr int SearchIntervalMs = 300;
    static constexpr int DefaultStartTimeoutMs = 30000;
    static constexpr int LivenessCheckMs = 250;
    static const char *const WindowClass; // "UnityWndClass"

    explicit GameHost(QObject *parent = nullptr);
    ~GameHost() override;

    // The fixed title of a game's window; empty for IDs outside 1..4.
    static QString windowTitle(int gameID);

    QDialog *hostDialog() const { return m_hostDialog; }
    QTimer *searchTimer() const { return m_searchTimer; }
    QWidget *container() const { return m_container; }
    QWindow *embeddedWindow() const { return m_embeddedWindow; }
    void setStartTimeoutMs(int ms);
    // The process of the game started last (0 when unknown).
    qint64 processId() const;

    // Starts the current catalogue entry's game and the window search.
    void startGame();
    // Starts an executable (path + gameName); an empty path starts nothing.
    void startGameProcess(const QString &path);
    // One tick of the window search: embeds the game's window once it exists.
    void grabWindow();

    // The game reports that it runs: the start wait is over.
    void gameRunning();
    // The game has ended: watches stop and the host closes.
    void gameEnded();
    // A stop was sent: report when the game's process or window goes (the
    // watch runs from the launch already; this starts it for a game the
    // console did not launch itself).
    void watchGameEnd();
    // Ends the catalogue's games left running (before a game starts).
    void endLeftoverGames();
    // Whether the embedded window still exists and is still the embedded
    // game's: its owner (the process the window named when it was embedded,
    // else the game launched) lives, and the window names no other process.
    // A window whose owner cannot be told counts as long as it exists.
    bool hasLiveWindow();
    // The console is going: an embedded window goes back to the desktop
    // rather than being destroyed with the host.
    void releaseGame();

signals:
    // The game could not be started, ended before it said it runs, or its
    // window did not appear within the start timeout. Always emitted from the
    // event loop, never from within startGame().
    void signalGameDidNotStart();
    // The game's process or window is gone after the game said it runs.
    void signalGameGone();
    // The game's window was embedded and the host shown.
    void signalWindowEmbedded();
    // true at a launch, false once the launched game said it runs, was given
    // up or ended: only while it is awaited may a game say that it runs.
    void signalAwaitingGame(bool awaiting);

private slots:
    void slotStartTimeout();
    void slotCheckLiveness();
    void slotLaunchError(QProcess::ProcessError error);

private:
    void giveUpStart();
    void embed(WId window);
    void dropEmbedding();
    qint64 ownerOf(WId window);
    WId embeddedId() const { return m_embeddedWindow ? m_embeddedWindow->winId() : 0; }

    GameProcessLauncher *m_launcher;
    std::unique_ptr<GameWindowFinder> m_finder;
    QDialog *m_hostDialog;
    QTimer *m_searchTimer;
    QTimer *m_startTimeout;
    QTimer *m_livenessTimer;
    QPointer<QWindow> m_embeddedWindow;
    QPointer<QWidget> m_container; // owns the window's wrapper
    // The process the embedded window belongs to; 0 when it cannot be told.
    qint64 m_embeddedOwner = 0;
    // The game said it runs since its launch.
    bool m_gameRunning = false;
    // The embedded window is the current game's (not the one before it).
    bool m_windowOfCurrentGame = false;
};

#endif // GAMEHOST_H
