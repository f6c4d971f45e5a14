#ifndef GAMEDATALINK_H
#define GAMEDATALINK_H

#include "comm/realtimerecord.h"
#include "game/gamedata.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>

class GameSocket;
class QTimer;

// The UDP link between the training run page and the running game, on the
// local host. The console's socket receives the game's state reports ("3" up
// and running, "4" ended) and is the source of every message to the game:
// pedalling data and start, pause and stop commands.
//
// Only datagrams from 127.0.0.1 are taken, and a report only when it is a JSON
// object whose "MsgID" key appears once, with the string "3" or "4" exactly.
// A "3" counts only while the console waits for a game it launched itself
// (setAwaitingLaunchedGame): any local program can send one, and it would open
// the run page past the set-up. Any other "3" is ignored; the first since the
// last launch is logged.
// The end of a game the console did not ask to stop (a "4" without a pending
// stop, or a process or window gone) is not closed by the link itself: the run
// page decides (signalGameEndedUnasked, signalGameVanished), and the page then
// closes at the next stop or at finishEndedGame().
class GameDataLink : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 DefaultConsolePort = 2100;
    static constexpr quint16 DefaultGamePort = 12000;
    static constexpr int StopRetryMs = 100;
    static constexpr int GameEndDelayMs = 200;
    // A game that does not answer a stop within this time is taken as ended
    // (the default of setGameEndTimeoutMs).
    static constexpr int GameEndTimeoutMs = 5000;
    // Reports of the game.
    static constexpr int MsgGameRunning = 3;
    static constexpr int MsgGameEnded = 4;

    // With a socket of its own, bound to 127.0.0.1:consolePort at once; a
    // failed bind is logged and not retried (the link can still send).
    explicit GameDataLink(quint16 consolePort = DefaultConsolePort,
                          quint16 gamePort = DefaultGamePort,
                          QObject *parent = nullptr);
    // Over the console's socket on the device thread (see GameSocket).
    explicit GameDataLink(GameSocket *socket, QObject *parent = nullptr);

    bool isGameRunning() const { return m_gameRunning; }
    // The console waits for the game it launched to say it runs: from the
    // launch until the game said so (which takes the wait), was given up or
    // ended.
    void setAwaitingLaunchedGame(bool awaiting);
    // How long a stop may go unanswered before the game is taken as ended;
    // takes effect at the next stop sent to a running game.
    void setGameEndTimeoutMs(int ms);
    int gameEndTimeoutMs() const;
    bool isBound() const;
    GameSocket *socket() const { return m_socket; }

    // Interprets one datagram from the game.
    void parseGameData(const QByteArray &datagram);
    // The game's report a datagram carries: MsgGameRunning or MsgGameEnded
    // for a JSON object whose "MsgID" key appears once, with exactly the
    // string "3" or "4"; 0 for anything else.
    static int reportID(const QByteArray &datagram);

    // Sets data.MsgID to 1 and sends the data message; the force shares are
    // scaled for the current game (GameControl).
    void sendGameData(ST_GameData &data);
    void sendGameStart();
    void sendGamePause();
    // Sends the stop command, and again every 100 ms while the game runs.
    // When the running game has not answered it within the game-end timeout,
    // it is taken as ended.
    void sendGameStop();
    // Whether a stop was sent to the running game and its answer is awaited.
    bool isStopPending() const;
    // Acts as if the running game had reported its end (a game that died or
    // never answers the stop): nothing when no game runs.
    void declareGameEnded();
    // The game ended without being asked to and the run page has not closed
    // yet (it waits for the therapist's stop).
    bool isEndedUnasked() const { return m_endedUnasked; }
    // The run page is done with a game that ended unasked: it closes after
    // the usual delay. Nothing otherwise.
    void finishEndedGame();

    // The data message for one real-time record. trainPart is E_TRAIN_PART;
    // before the training is first started both force shares are 50.
    static ST_GameData makeGameData(const RealTimeRecord &record, int trainPart,
                                    bool trainingStarted, int patientID);
    // The data record sent when the user presses stop.
    static ST_GameData makeStopGameData(int patientID);
    // Compact JSON of a data message for the given game.
    static QByteArray dataMessage(const ST_GameData &data, int gameID);
    // Compact JSON of a game-state command (0 stop, 1 start, 2 pause).
    static QByteArray stateMessage(int gameState);

signals:
    // 1: the game is up and running; 0: the game has ended.
    void signalGameStateChanged(int8_t state);
    // The first stop sent to a running game; its answer is now awaited.
    void signalStopPending();
    // The running game reported its end without a stop having been sent.
    void signalGameEndedUnasked();
    // The running game's process or window went without a stop having been sent.
    void signalGameVanished();

public slots:
    // One datagram from 127.0.0.1 on the console's port.
    void slotReceiveGameData(const QByteArray &datagram);
    // The running game's process or window is gone: with a stop pending the
    // game has ended as asked, otherwise it vanished.
    void gameGone();

private slots:
    void slotStopRetry();
    void slotGameEndTimeout();

private:
    void setUp();
    void send(const QByteArray &message);
    void gameEnded();
    void endedUnasked();
    void reportEndedUnasked();

    GameSocket *m_socket = nullptr;
    QTimer *m_stopRetryTimer;
    QTimer *m_gameEndTimeout;
    bool m_gameRunning = false;
    bool m_endedUnasked = false;
    bool m_awaitingLaunchedGame = false;
    // An unawaited "3" was logged since the last launch.
    bool m_unawaitedStartLogged = false;
};

#endif // GAMEDATALINK_H
