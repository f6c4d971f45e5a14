#include "game/gamesocket.h"

#include "app/logcategories.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>

namespace {
constexpr quint32 GameAddress = 0x7F000001; // 127.0.0.1
} // namespace

GameSocket::GameSocket(quint16 consolePort, quint16 gamePort, QObject *parent)
    : QObject(parent)
    , m_socket(new QUdpSocket(this))
    , m_consolePort(consolePort)
    , m_gamePort(gamePort)
{
    // The bind result is kept for isBound() and never retried; writing still works unbound.
    m_bound = m_socket->bind(QHostAddress(QHostAddress::LocalHost), m_consolePort);
    if (m_bound)
        qCDebug(lcGame).noquote() << QStringLiteral("游戏服务端口%1").arg(m_consolePort);
    else
        qCDebug(lcGame).noquote() << QStringLiteral("游戏服务端口%1绑定失败").arg(m_consolePort);
    connect(m_socket, &QUdpSocket::readyRead, this, &GameSocket::slotReadyRead);
}

void GameSocket::send(const QByteArray &message)
{
    // The socket is used only on its own thread; from elsewhere the message is captured by value
    // and queued.
    if (thread() == QThread::currentThread())
        write(message);
    else
        QMetaObject::invokeMethod(
            this, [this, message] { write(message); }, Qt::QueuedConnection);
}

void GameSocket::write(const QByteArray &message)
{
    m_socket->writeDatagram(message, QHostAddress(QHostAddress::LocalHost), m_gamePort);
}

void GameSocket::slotReadyRead()
{
    // One readyRead may cover several datagrams, so all pending ones are drained.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        bool isIPv4 = false;
        const quint32 sender = datagram.senderAddress().toIPv4Address(&isIPv4);
        // A sender that is not an IPv4 address also counts as foreign.
        if (!isIPv4 || sender != GameAddress) {
            reportForeignSender(datagram.senderAddress(), quint16(datagram.senderPort()));
            continue;
        }
        emit signalDatagram(datagram.data());
    }
}

// A flood of foreign datagrams must not fill the log: each is a real-time
// debug line (off by default), and one warning at most every
// ForeignSenderWarningMs tells how many were dropped.
void GameSocket::reportForeignSender(const QHostAddress &address, quint16 port)
{
    ++m_foreignDropped;
    qCDebug(lcRealtime) << "game link: dropped a datagram from" << address.toString() << port;
    // The first drop finds the timer invalid and warns at once. For example, 50 drops within the
    // next 10 s give only debug lines, and the first drop after that warns with the count.
    if (m_foreignWarning.isValid() && m_foreignWarning.elapsed() < ForeignSenderWarningMs)
        return;
    qCWarning(lcGame) << "game link: dropped" << m_foreignDropped
                      << "datagram(s) not sent from 127.0.0.1, the last from" << address.toString() << port;
    // The count restarts with each warning, so each warning covers only the drops since the last
    // one.
    m_foreignDropped = 0;
    m_foreignWarning.start();
}
