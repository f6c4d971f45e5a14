/*
 * Carries the simulator's byte stream over TCP. open() starts a QTcpServer, and each accepted
 * connection replaces the previous client. Bytes read from the client go to receiveStream(), and
 * send() writes only to a connected client. isOpen() tracks the server alone, so the link counts
 * as plugged in while no client is connected. m_client is a QPointer, which becomes null once the
 * socket object is deleted.
 */
#include "tcplink.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A client that reads nothing must not make the simulator hoard frames.
constexpr qint64 MaxUnsentBytes = 64 * 1024;

} // namespace

TcpLink::TcpLink(const QHostAddress &address, quint16 port, QObject *parent)
    : SimLink(parent)
    , m_address(address)
    , m_port(port)
{
}

TcpLink::~TcpLink()
{
    close();
}

bool TcpLink::open(QString *error)
{
    if (isOpen())
        return true;
    // The server is parented to the link, so it is deleted with the link even if close() never
    // runs.
    m_server = new QTcpServer(this);
    if (!m_server->listen(m_address, m_port)) {
        *error = QStringLiteral("listen on %1:%2: %3")
                     .arg(m_address.toString())
                     .arg(m_port)
                     .arg(m_server->errorString());
        // Deleting the failed server keeps isOpen() false, so a later replug tries again.
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_port = m_server->serverPort(); // port 0 picks a free one, kept for replug
    connect(m_server, &QTcpServer::newConnection, this, &TcpLink::acceptClients);
    return true;
}

void TcpLink::close()
{
    dropClient();
    delete m_server;
    m_server = nullptr;
}

bool TcpLink::isOpen() const
{
    return m_server != nullptr;
}

QString TcpLink::endpoint() const
{
    return QStringLiteral("tcp %1").arg(m_port);
}

// Frames are dropped rather than queued when there is no connected client or the backlog is over
// 64 KiB. The check runs before the write, so the backlog can exceed the limit by one frame.
void TcpLink::send(const QByteArray &bytes)
{
    if (!m_client || m_client->state() != QAbstractSocket::ConnectedState)
        return;
    if (m_client->bytesToWrite() > MaxUnsentBytes)
        return;
    m_client->write(bytes);
}

// All pending connections are drained in one pass. Since each adoption drops the previous client,
// only the last one survives.
void TcpLink::acceptClients()
{
    while (m_server && m_server->hasPendingConnections())
        adoptClient(m_server->nextPendingConnection());
}

// The old client is dropped and resetStream() is called before this client's readyRead is
// connected, so the reset precedes any of its bytes. On disconnect the socket is deleted later,
// and m_client then becomes null through the QPointer while the server keeps listening.
void TcpLink::adoptClient(QTcpSocket *client)
{
    dropClient();
    m_client = client;
    resetStream();
    connect(client, &QTcpSocket::readyRead, this, &TcpLink::readClient);
    connect(client, &QTcpSocket::disconnected, this, [this, client] {
        emit linkEvent(QStringLiteral("client disconnected"));
        client->deleteLater();
    });
    emit linkEvent(QStringLiteral("client connected from %1:%2")
                       .arg(client->peerAddress().toString())
                       .arg(client->peerPort()));
}

// m_client is cleared and every connection to this link is cut before abort(), so the abort's
// disconnected signal never reaches the lambda above. deleteLater() defers destruction to the
// event loop.
void TcpLink::dropClient()
{
    if (!m_client)
        return;
    QTcpSocket *old = m_client;
    m_client = nullptr;
    old->disconnect(this);
    old->abort();
    old->deleteLater();
}

void TcpLink::readClient()
{
    if (m_client)
        receiveStream(m_client->readAll());
}
