/*
 * Binds a UDP socket to the configured server address and exchanges whole datagrams with the
 * configured client address. Incoming datagrams from any other sender are dropped and logged, and
 * each accepted one is checked by examine, which decides whether to emit its frame, skip it or end
 * the reading round.
 */
#include "comm/cudpinterface.h"

#include "app/logcategories.h"
#include "comm/configreader.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {
constexpr char DatagramHead = '\xAB';

int datagramLength(const QByteArray &datagram)
{
    // The second byte plus 8 gives the frame's full length: with byte 1 equal to 4 the frame is 12
    // bytes. It reads byte 1, so the datagram needs at least two bytes.
    return static_cast<quint8>(datagram.at(1)) + 8;
}
} // namespace

CUdpInterface::CUdpInterface(QObject *parent)
    : CCommunicationInterface(parent)
    , m_udpSocket(new QUdpSocket(this))
{
    connect(m_udpSocket, &QUdpSocket::readyRead, this, &CUdpInterface::slotReadDatagrams);
    connect(m_udpSocket, &QUdpSocket::stateChanged, this, &CUdpInterface::slotStateChanged);
    initCommunication();
}

bool CUdpInterface::initCommunication()
{
    quint16 port = 0;
    QString IP;
    if (!ConfigReader::getInstance()->getUdpServerAddress(port, IP))
        return true;
    if (m_udpSocket->state() != QAbstractSocket::UnconnectedState)
        m_udpSocket->abort();
    if (m_udpSocket->bind(QHostAddress(IP), port,
                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        qCDebug(lcComm) << "bind successed" << port << IP;
    else
        qCWarning(lcComm) << "UDP bind failed" << port << IP << m_udpSocket->errorString();
    return true;
}

void CUdpInterface::sendData(QByteArray data)
{
    quint16 port = 0;
    QString IP;
    if (ConfigReader::getInstance()->getUdpClientAddress(port, IP))
        m_udpSocket->writeDatagram(data, QHostAddress(IP), port);
}

bool CUdpInterface::acceptedSender(const QHostAddress &sender) const
{
    quint16 port = 0;
    QString IP;
    if (!ConfigReader::getInstance()->getUdpClientAddress(port, IP))
        return false;
    // ConvertV4MappedToIPv4 lets an IPv4-mapped IPv6 sender match a plain IPv4 address from the
    // configuration.
    return QHostAddress(IP).isEqual(sender, QHostAddress::ConvertV4MappedToIPv4);
}

CUdpInterface::DatagramVerdict CUdpInterface::examine(const QByteArray &datagram)
{
    if (datagram.isEmpty() || datagram.at(0) != DatagramHead)
        return DatagramVerdict::Stop;
    // A datagram shorter than its stated length is skipped: with byte 1 equal to 4, an 11-byte
    // datagram is skipped, while a 12-byte one goes on to the check of bytes 10 and 11.
    if (datagram.size() < 2 || datagram.size() <= datagramLength(datagram) - 1)
        return DatagramVerdict::Skip;
    const int length = datagramLength(datagram);
    if (datagram.at(length - 2) != 0 || datagram.at(length - 1) != 0)
        return DatagramVerdict::Stop;
    return DatagramVerdict::Emit;
}

void CUdpInterface::slotReadDatagrams()
{
    // A datagram that does not start a frame, or whose closing bytes are not
    // zero, ends this round: the rest wait for the next readyRead.
    while (m_udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udpSocket->receiveDatagram();
        if (!acceptedSender(datagram.senderAddress())) {
            reportForeignSender(datagram.senderAddress(), quint16(datagram.senderPort()));
            continue;
        }
        const QByteArray data = datagram.data();
        const DatagramVerdict verdict = examine(data);
        if (verdict == DatagramVerdict::Stop)
            return;
        if (verdict == DatagramVerdict::Emit)
            emit signalReadyRead(data.left(datagramLength(data)));
    }
}

// A stray sender may stream at the link's full rate: warn once per sender, and
// log each dropped datagram among the real-time lines.
void CUdpInterface::reportForeignSender(const QHostAddress &address, quint16 port)
{
    // Only the last foreign sender is remembered, so two senders taking turns each raise the
    // warning again every time.
    if (address != m_foreignAddress || port != m_foreignPort) {
        m_foreignAddress = address;
        m_foreignPort = port;
        qCWarning(lcComm) << "dropped a datagram from an unexpected sender" << address.toString() << port
                          << "(further ones from it are logged in velmorant.realtime)";
    }
    qCDebug(lcRealtime) << "dropped a datagram from" << address.toString() << port;
}

void CUdpInterface::slotStateChanged(QAbstractSocket::SocketState state)
{
    // BoundState is told as 4 and ClosingState as 5; other states emit nothing.
    if (state == QAbstractSocket::BoundState)
        emit signalStateChanged(4);
    else if (state == QAbstractSocket::ClosingState)
        emit signalStateChanged(5);
}
