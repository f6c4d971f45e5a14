#pragma once

#include "textlinecutter.h"

#include <QHash>
#include <QObject>

class QTcpServer;
class QTcpSocket;

// The link program's TCP server: listens on 127.0.0.1 only, serves any number
// of clients, cuts each client's bytes into lines and sends every message to
// all of them.
class EegLinkServer : public QObject
{
    Q_OBJECT

public:
    explicit EegLinkServer(QObject *parent = nullptr);
    ~EegLinkServer() override;

    // Fails (with the reason) when the port is taken: one server per port.
    bool listen(quint16 port, QString *error);
    // "127.0.0.1:PORT", with the port actually bound.
    QString endpoint() const;
    int clientCount() const;

    // Sends one line ("\n" added) to every client; the number reached.
    int sendToAll(const QString &line);
    // Sends one line to the client that just connected.
    void sendTo(QTcpSocket *client, const QString &line);
    // Closes every client connection.
    void dropAll();

signals:
    void clientConnected(QTcpSocket *client, const QString &peer);
    void clientDisconnected(int remaining);
    void lineReceived(const QString &line);

private:
    void acceptClients();
    void adoptClient(QTcpSocket *client);
    void forgetClient(QTcpSocket *client);
    void readClient(QTcpSocket *client);

    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, TextLineCutter> m_clients;
};
