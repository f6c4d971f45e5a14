/*
 * Adapts QTcpSocket for the scene. It relays the socket's signals, passes error codes as ints and
 * moves bytes both ways as lists of ints. A connection comes either from connectToHost, using the
 * peer and port properties, or from a descriptor a server accepted; adopting a descriptor reads
 * peer and port back from the live connection. Incoming data is published in chunks of at most
 * MaxChunkBytes, and each further chunk is posted to a later turn of the event loop.
 */
#include "bci/tcpsocket.h"

#include "bci/qintptr.h"

#include <QHostAddress>
#include <QTimer>

namespace QMLTcpSockets {

TcpSocket::TcpSocket(QQuickItem *parent)
    : QQuickItem(parent)
    , m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this, &TcpSocket::connected);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpSocket::disconnected);
    // The error enum is passed on as an int, to be compared in the scene with the values
    // TcpSocketEnums shows.
    connect(m_socket, &QAbstractSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError socketError) { emit error(int(socketError)); });
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpSocket::publishReceived);
}

TcpSocket::~TcpSocket()
{
    m_socket->flush();
}

void TcpSocket::setPeer(const QString &peer)
{
    if (peer == m_peer)
        return;
    // The change is refused unless the socket is unconnected; the old value stays and no signal
    // fires.
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        qWarning("TcpSocket::setPeer(): Can only set peer while disconnected.");
        return;
    }
    m_peer = peer;
    emit peerChanged();
}

void TcpSocket::setPort(int port)
{
    if (port < 0) {
        qWarning("TcpSocket::setPort(): port given was negative, setting to 0.");
        port = 0;
    } else if (port > 65535) {
        qWarning("TcpSocket::setPort(): port given was larger than 65535, setting to 65535.");
        port = 65535;
    }
    // The comparison comes after clamping, so 70000 against a stored 65535 counts as no change.
    if (port == m_port)
        return;
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        qWarning("TcpSocket::setPort(): Can only set port while disconnected.");
        return;
    }
    m_port = quint16(port);
    emit portChanged();
}

void TcpSocket::connectToHost()
{
    // Connecting is asynchronous: the outcome arrives as connected or error. AnyIPProtocol accepts
    // either IPv4 or IPv6.
    m_socket->connectToHost(m_peer, m_port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void TcpSocket::disconnectFromHost()
{
    m_socket->disconnectFromHost();
}

void TcpSocket::setSocketOption(int option, const QVariant &value)
{
    // The int is cast straight to SocketOption, so it must be one of the enum's values.
    m_socket->setSocketOption(QAbstractSocket::SocketOption(option), value);
}

void TcpSocket::setSocketDescriptor(QIntPtr *socketDescriptor)
{
    adoptDescriptor(socketDescriptor, true);
}

void TcpSocket::adoptDescriptor(QIntPtr *socketDescriptor, bool announce)
{
    if (!socketDescriptor)
        return;
    // Any earlier connection is flushed and closed before the socket takes over the new
    // descriptor.
    m_socket->flush();
    m_socket->disconnectFromHost();
    m_socket->setSocketDescriptor(socketDescriptor->descriptor(), QAbstractSocket::ConnectedState,
                                  QIODevice::ReadWrite);
    // The descriptor object is used up here and deleted later, so the caller must not hand it out
    // again.
    socketDescriptor->deleteLater();
    setPeerAndPort(m_socket->peerAddress().toString(), m_socket->peerPort(), announce);
    // The factory passes announce as false, so a socket it makes emits no signal while adopting.
    if (announce)
        emit connected();
}

// Taken from the connection itself, so the unconnected-only rule does not apply.
void TcpSocket::setPeerAndPort(const QString &peer, int port, bool announce)
{
    // This skips setPeer's unconnected-only check, which would refuse the change since the socket
    // is now connected.
    if (peer != m_peer) {
        m_peer = peer;
        if (announce)
            emit peerChanged();
    }
    if (quint16(port) != m_port) {
        m_port = quint16(port);
        if (announce)
            emit portChanged();
    }
}

bool TcpSocket::writeBytes(const QList<int> &bytes)
{
    QByteArray data;
    data.reserve(bytes.size());
    for (const int value : bytes) {
        // Every value is checked before anything is written: a single 256 or -1 anywhere in the
        // list writes nothing and returns false.
        if (value < 0x00 || value > 0xFF) {
            qWarning("TcpSocket::writeBytes(): bytes contain integer not in [0x00,0xFF], not writing");
            return false;
        }
        data.append(char(value));
    }
    qint64 written = 0;
    // write may accept fewer bytes than offered, so the loop resumes at the offset. A negative
    // result stops it, but bytes accepted earlier stay queued.
    while (written < data.size()) {
        const qint64 now = m_socket->write(data.constData() + written, data.size() - written);
        if (now < 0) {
            qWarning().noquote() << "TcpSocket::writeBytes(): Bytes were not written: " + m_socket->errorString();
            return false;
        }
        written += now;
    }
    m_socket->flush();
    return true;
}

// A flood from the peer is handed on in bounded pieces, one per turn of the
// event loop: whatever else waits (a safety record, a tap) runs between them.
void TcpSocket::publishReceived()
{
    // The flag is cleared first, so this call may post the next chunk itself.
    m_publishPosted = false;
    // With 10000 bytes waiting, this publishes 4096 now, 4096 on the next turn and 1808 on the one
    // after.
    const QByteArray data = m_socket->read(MaxChunkBytes);
    // A call that finds nothing to read, such as a posted call whose data was already read,
    // returns without a signal.
    if (data.isEmpty())
        return;
    QList<int> bytes;
    bytes.reserve(data.size());
    // The cast through quint8 keeps bytes from 0x80 upward as 128..255 instead of negative
    // numbers.
    for (const char byte : data)
        bytes.append(int(quint8(byte)));
    emit bytesReceived(bytes);
    // The flag stops a second call from being posted while one is already waiting.
    if (m_socket->bytesAvailable() > 0 && !m_publishPosted) {
        m_publishPosted = true;
        QTimer::singleShot(0, this, &TcpSocket::publishReceived);
    }
}

} // namespace QMLTcpSockets
