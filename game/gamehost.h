#ifndef GAMEHOST_H
#define GAMEHOST_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>

#include <memory>

class GameProcessLauncher;
class GameWindowFinder;
class QDialog;
class QTimer;
class QWidget;

// The main window's side of a game: starts the chosen game, looks for its
// window every 300 ms and embeds it into the game host, a frameless window
// under the title bar that the run page is laid over.
//
// It also watches the game where the console would otherwise wait for ever: a
// game whose window does not appear within the start timeout is given up, and
// once a stop has been sent, a game whose process or window is gone is
// reported, so that the run page can close.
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
    // A stop was sent: report when the game's process or window goes.
    void watchGameEnd();
    // Whether an embedded game window still exists.
    bool hasLiveWindow();
    // The console is going: an embedded window goes back to the desktop
    // rather than being destroyed with the host.
    void releaseGame();

signals:
    // The game's window did not appear within the start timeout.
    void signalGameDidNotStart();
    // After a stop: the game's process or window is gone.
    void signalGameGone();
    // The game's window was embedded and the host shown.
    void signalWindowEmbedded();

private slots:
    void slotStartTimeout();
    void slotCheckLiveness();

private:
    void embed(WId window);
    void dropEmbedding();
    WId embeddedId() const { return m_embeddedWindow ? m_embeddedWindow->winId() : 0; }

    GameProcessLauncher *m_launcher;
    std::unique_ptr<GameWindowFinder> m_finder;
    QDialog *m_hostDialog;
    QTimer *m_searchTimer;
    QTimer *m_startTimeout;
    QTimer *m_livenessTimer;
    QPointer<QWindow> m_embeddedWindow;
    QPointer<QWidget> m_container; // owns the window's wrapper
};

#endif // GAMEHOST_H
