#pragma once

#include <QObject>

class QUdpSocket;

// The game's end of the UDP link with the console: one socket, bound to the
// game's port, that receives the console's data and state messages and sends
// the game's reports ("3" running, "4" ended) to the console's port.
class GameLink : public QObject
{
    Q_OBJECT
public:
    enum GameState { StateStop = 0, StateStart = 1, StatePause = 2 };

    GameLink(quint16 port, quint16 consolePort, QObject *parent = nullptr);

    bool bind(QString *error);
    void sendRunning();
    void sendEnded();

signals:
    void signalData(double speed, double forceLeft, double forceRight, int angle);
    void signalGameState(int state);

private slots:
    void slotReadyRead();

private:
    void parse(const QByteArray &datagram);
    void sendReport(int msgID);

    QUdpSocket *m_socket;
    const quint16 m_port;
    const quint16 m_consolePort;
};
