/*
 * Keeps a TCP client connected to the configured endpoint and turns its byte stream into frames. A
 * timer started by initCommunication ticks all the time but starts a new attempt only when the
 * socket is fully unconnected; connects and disconnects become signalLinkChanged, and socket
 * errors become display texts that are emitted only when they change.
 */
#include "comm/ctcpsocketinterface.h"

#include "app/logcategories.h"
#include "comm/configreader.h"

#include <QHostAddress>
#include <QMetaEnum>
#include <QTcpSocket>
#include <QTimer>

CTcpSocketInterface::CTcpSocketInterface(QObject *parent)
    : CCommunicationInterface(parent)
    , m_tcpSocket(new QTcpSocket(this))
    , m_reconnectTimer(new QTimer(this))
{
    m_reconnectTimer->setInterval(ReconnectIntervalMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &CTcpSocketInterface::slotReconnectTick);
    connect(m_tcpSocket, &QTcpSocket::readyRead, this, &CTcpSocketInterface::slotReadyRead);
    connect(m_tcpSocket, &QTcpSocket::connected, this, &CTcpSocketInterface::slotConnected);
    connect(m_tcpSocket, &QTcpSocket::disconnected, this, &CTcpSocketInterface::slotDisconnected);
    connect(m_tcpSocket, &QTcpSocket::errorOccurred, this, &CTcpSocketInterface::slotError);
    initCommunication();
}

bool CTcpSocketInterface::initCommunication()
{
    quint16 port = 0;
    QString IP;
    // Without a usable tcpAddress the retry timer is stopped, so no further attempt is made until
    // initCommunication is called again.
    if (!ConfigReader::getInstance()->getTcpAddress(port, IP)) {
        qCWarning(lcComm) << "no valid tcpAddress in the configuration";
        m_reconnectTimer->stop();
        return false;
    }
    // abort drops any existing connection and its unsent data at once, so the new attempt starts
    // from UnconnectedState.
    m_tcpSocket->abort();
    connectToPeer();
    m_reconnectTimer->start();
    return true;
}

void CTcpSocketInterface::sendData(QByteArray data)
{
    // Data written while not connected is dropped, not queued for later.
    if (isConnected())
        m_tcpSocket->write(data);
}

void CTcpSocketInterface::setReconnectInterval(int ms)
{
    m_reconnectTimer->setInterval(ms);
}

bool CTcpSocketInterface::isConnected() const
{
    return m_tcpSocket->state() == QAbstractSocket::ConnectedState;
}

void CTcpSocketInterface::connectToPeer()
{
    quint16 port = 0;
    QString IP;
    if (!ConfigReader::getInstance()->getTcpAddress(port, IP))
        return;
    // A new connection starts a fresh stream, so leftover partial frames are discarded.
    m_frameCutter.clear();
    m_tcpSocket->connectToHost(IP, port);
}

void CTcpSocketInterface::slotReadyRead()
{
    const QList<QByteArray> frames = m_frameCutter.append(m_tcpSocket->readAll());
    for (const QByteArray &frame : frames)
        emit signalReadyRead(frame);
}

void CTcpSocketInterface::slotConnected()
{
    qCDebug(lcComm) << "TCP link connected to" << m_tcpSocket->peerAddress().toString()
                    << m_tcpSocket->peerPort();
    // The empty text clears a shown error; since m_lastErrorText starts empty, a first connection
    // with no earlier error emits nothing.
    reportError(QString());
    emit signalLinkChanged(true);
}

void CTcpSocketInterface::slotDisconnected()
{
    qCDebug(lcComm) << "TCP link lost";
    emit signalLinkChanged(false);
}

bool CTcpSocketInterface::isLinkUp() const
{
    return isConnected();
}

void CTcpSocketInterface::slotError(QAbstractSocket::SocketError error)
{
    const QMetaEnum meta = QMetaEnum::fromType<QAbstractSocket::SocketError>();
    // The text is the enum's key name, such as ConnectionRefusedError.
    reportError(QString::fromLatin1(meta.valueToKey(error)));
}

void CTcpSocketInterface::slotReconnectTick()
{
    if (m_tcpSocket->state() == QAbstractSocket::UnconnectedState)
        connectToPeer();
}

void CTcpSocketInterface::reportError(const QString &text)
{
    if (text == m_lastErrorText)
        return;
    m_lastErrorText = text;
    if (!text.isEmpty())
        qCWarning(lcComm) << "TCP link error" << text;
    emit signalDisplayError(text);
}
