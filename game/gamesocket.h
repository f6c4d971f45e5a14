#ifndef GAMESOCKET_H
#define GAMESOCKET_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

class QHostAddress;
class QUdpSocket;

// The console's UDP socket of the game link: bound to 127.0.0.1 on the
// console's port, it receives the game's reports and is the source of every
// message to the game. It lives on the device thread, so that the pedalling
// data the game gets with every record of the trainer never waits for the GUI
// thread; the game link's logic (GameDataLink) hears it through a queued
// signal and sends through send(), from any thread.
//
// Only datagrams from 127.0.0.1 are handed on: anything else on the loopback
// network (127.0.0.2 ...) is someone else, dropped with at most one warning
// line in ForeignSenderWarningMs telling how many.
class GameSocket : public QObject
{
    Q_OBJECT
public:
    static constexpr int ForeignSenderWarningMs = 10000;

    // Binds 127.0.0.1:consolePort at once; a failed bind is logged and not
    // retried (the socket can still send).
    GameSocket(quint16 consolePort, quint16 gamePort, QObject *parent = nullptr);

    bool isBound() const { return m_bound; }
    // Sends one message to the game; from another thread it is posted to the
    // socket's own.
    void send(const QByteArray &message);

signals:
    // One datagram from 127.0.0.1.
    void signalDatagram(QByteArray datagram);

private slots:
    void slotReadyRead();

private:
    void write(const QByteArray &message);
    void reportForeignSender(const QHostAddress &address, quint16 port);

    QUdpSocket *m_socket;
    const quint16 m_consolePort;
    const quint16 m_gamePort;
    bool m_bound = false;
    int m_foreignDropped = 0;
    QElapsedTimer m_foreignWarning;
};

#endif // GAMESOCKET_H
