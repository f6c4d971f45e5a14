/*
 * Serves the EEG link lines over TCP on the loopback address. acceptClients adopts each pending
 * socket into m_clients with its own line cutter and wires readyRead to readClient and
 * disconnected to forgetClient. Incoming bytes become lineReceived signals, and sendToAll writes
 * one line to every known client. A socket leaves the map only in forgetClient, which also
 * schedules its deletion.
 */
#include "eeglinkserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A client that reads nothing must not make the simulator hoard messages.
constexpr qint64 MaxUnsentBytes = 64 * 1024;

} // namespace

EegLinkServer::EegLinkServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &EegLinkServer::acceptClients);
}

EegLinkServer::~EegLinkServer()
{
    // Closing sockets on the way out must not reach the simulator any more.
    for (QTcpSocket *client : m_clients.keys())
        client->disconnect(this);
}

bool EegLinkServer::listen(quint16 port, QString *error)
{
    // Binding to the loopback address only means other hosts cannot connect; endpoint() reports
    // the port actually bound.
    if (m_server->listen(QHostAddress::LocalHost, port))
        return true;
    *error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(m_server->errorString());
    return false;
}

QString EegLinkServer::endpoint() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server->serverPort());
}

int EegLinkServer::clientCount() const
{
    return m_clients.size();
}

int EegLinkServer::sendToAll(const QString &line)
{
    // The loop works on a copy of the keys, and the count includes clients that sendTo skips.
    const QList<QTcpSocket *> clients = m_clients.keys();
    for (QTcpSocket *client : clients)
        sendTo(client, line);
    return clients.size();
}

void EegLinkServer::sendTo(QTcpSocket *client, const QString &line)
{
    // A line is dropped for a client that is not connected or already has more than 64 KiB queued.
    if (client->state() == QAbstractSocket::ConnectedState && client->bytesToWrite() <= MaxUnsentBytes)
        client->write(line.toUtf8() + '\n');
}

void EegLinkServer::dropAll()
{
    // Clients leave the map in forgetClient, once their disconnected signal arrives, not here.
    for (QTcpSocket *client : m_clients.keys())
        client->disconnectFromHost();
}

void EegLinkServer::acceptClients()
{
    while (m_server->hasPendingConnections())
        adoptClient(m_server->nextPendingConnection());
}

void EegLinkServer::adoptClient(QTcpSocket *client)
{
    m_clients.insert(client, TextLineCutter());
    connect(client, &QTcpSocket::readyRead, this, [this, client] { readClient(client); });
    connect(client, &QTcpSocket::disconnected, this, [this, client] { forgetClient(client); });
    emit clientConnected(client,
                         QStringLiteral("%1:%2").arg(client->peerAddress().toString()).arg(client->peerPort()));
}

void EegLinkServer::forgetClient(QTcpSocket *client)
{
    // A socket already removed, or never adopted, is ignored; deleteLater is used because this
    // runs inside that socket's own signal.
    if (!m_clients.remove(client))
        return;
    client->deleteLater();
    emit clientDisconnected(m_clients.size());
}

void EegLinkServer::readClient(QTcpSocket *client)
{
    // Guards against a readyRead from a socket that has already been forgotten.
    const auto it = m_clients.find(client);
    if (it == m_clients.end())
        return;
    // Each client has its own cutter, so bytes from different clients never mix into one line.
    const QStringList lines = it->feed(client->readAll());
    for (const QString &line : lines)
        emit lineReceived(line);
}
