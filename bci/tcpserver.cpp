/*
 * Puts QTcpServerPub behind scene properties for listening, host and port. Each connection the
 * inner server accepts becomes a new QIntPtr, sent out through newConnection for a socket element
 * or the factory to adopt. Changing host or port while listening closes the server and reopens it
 * on the new address.
 */
#include "bci/tcpserver.h"

#include "bci/qintptr.h"
#include "bci/qtcpserverpub.h"

#include <QHostAddress>

namespace QMLTcpSockets {

TcpServer::TcpServer(QQuickItem *parent)
    : QQuickItem(parent)
    , m_server(new QTcpServerPub(this))
{
    // The QIntPtr has no parent; the socket that adopts it deletes it.
    connect(m_server, &QTcpServerPub::incomingConnectionSignal, this,
            [this](qintptr descriptor) { emit newConnection(new QIntPtr(descriptor)); });
}

TcpServer::~TcpServer()
{
    m_server->close();
}

bool TcpServer::isListening() const
{
    return m_server->isListening();
}

void TcpServer::setListening(bool listening)
{
    const bool was = m_server->isListening();
    if (listening && !was) {
        // On failure the server stays closed and the error is logged; the state did not change, so
        // no signal follows.
        if (!m_server->listen(QHostAddress(m_host), m_port))
            qWarning().noquote() << "TcpServer::setListening(): Couldn't start listening: " + m_server->errorString();
    } else if (!listening && was) {
        m_server->close();
    }
    // The signal follows the real state, so a failed listen or a repeated request emits nothing.
    if (m_server->isListening() != was)
        emit listeningChanged();
}

template <typename Change>
void TcpServer::restartAround(Change change)
{
    const bool was = m_server->isListening();
    if (was)
        m_server->close();
    // The change is applied while the server is closed, so listening again uses the new values. If
    // that listen fails, listeningChanged fires because the state went from true to false.
    change();
    if (was && !m_server->listen(QHostAddress(m_host), m_port))
        qWarning().noquote() << "TcpServer::setListening(): Couldn't start listening: " + m_server->errorString();
    if (m_server->isListening() != was)
        emit listeningChanged();
}

void TcpServer::setHost(const QString &host)
{
    if (host == m_host)
        return;
    restartAround([this, &host] { m_host = host; });
    emit hostChanged();
}

void TcpServer::setPort(int port)
{
    // Out-of-range ports are clamped: 70000 becomes 65535 and -1 becomes 0.
    if (port < 0) {
        qWarning("TcpServer::setPort(): port given was negative, setting to 0.");
        port = 0;
    } else if (port > 65535) {
        qWarning("TcpServer::setPort(): port given was larger than 65535, setting to 65535.");
        port = 65535;
    }
    // The comparison comes after clamping, so setting 70000 twice restarts the server only once.
    if (quint16(port) == m_port)
        return;
    restartAround([this, port] { m_port = quint16(port); });
    emit portChanged();
}

} // namespace QMLTcpSockets
