/*
 * Runs one simulator link over UDP: open binds a socket on the configured address and port, and
 * each datagram that arrives is handed whole to the base class through receiveDatagram. Replies go
 * out as single datagrams to the fixed peer address and port. The socket pointer is the only
 * open/closed state, so open, close, send and reading all check it.
 */
#include "udplink.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

UdpLink::UdpLink(const QHostAddress &address, quint16 port, const QHostAddress &peer, quint16 peerPort,
                 QObject *parent)
    : SimLink(parent)
    , m_address(address)
    , m_port(port)
    , m_peer(peer)
    , m_peerPort(peerPort)
{
}

UdpLink::~UdpLink()
{
    close();
}

bool UdpLink::open(QString *error)
{
    // Opening an open link keeps the existing socket and reports success.
    if (isOpen())
        return true;
    m_socket = new QUdpSocket(this);
    // ShareAddress with ReuseAddressHint lets other sockets bind the same address and port.
    if (!m_socket->bind(m_address, m_port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        *error = QStringLiteral("bind %1:%2: %3").arg(m_address.toString()).arg(m_port).arg(m_socket->errorString());
        // The failed socket is dropped so isOpen stays false and a later open tries again from
        // scratch.
        delete m_socket;
        m_socket = nullptr;
        return false;
    }
    m_port = m_socket->localPort(); // port 0 picks a free one, kept for replug
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpLink::readDatagrams);
    return true;
}

void UdpLink::close()
{
    // Deleting a null pointer does nothing, so closing twice, or destroying a closed link, is
    // harmless.
    delete m_socket;
    m_socket = nullptr;
}

bool UdpLink::isOpen() const
{
    return m_socket != nullptr;
}

QString UdpLink::endpoint() const
{
    return QStringLiteral("udp %1").arg(m_port);
}

QByteArray UdpLink::frame(const QByteArray &payload) const
{
    return datagramFrame(payload);
}

void UdpLink::send(const QByteArray &bytes)
{
    // Bytes sent while the link is closed are dropped.
    if (m_socket)
        m_socket->writeDatagram(bytes, m_peer, m_peerPort);
}

void UdpLink::readDatagrams()
{
    // readyRead may signal once for several datagrams, so the loop drains them all. It re-checks
    // m_socket on each pass, so it stops if handling a datagram closed the link.
    while (m_socket && m_socket->hasPendingDatagrams())
        receiveDatagram(m_socket->receiveDatagram().data());
}
