#ifndef TCPSOCKET_H
#define TCPSOCKET_H

#include <QList>
#include <QQuickItem>
#include <QTcpSocket>
#include <QVariant>

namespace QMLTcpSockets {

class QIntPtr;

// A TCP client for the scene language. Bytes cross into the scene as lists of
// integers 0..255, since the language has no byte type; no framing is
// applied to what arrives. Peer and port can change only while unconnected.
class TcpSocket : public QQuickItem
{
    Q_OBJECT
    Q_DISABLE_COPY(TcpSocket)
    Q_PROPERTY(QString peer READ getPeer WRITE setPeer NOTIFY peerChanged)
    Q_PROPERTY(int port READ getPort WRITE setPort NOTIFY portChanged)

public:
    explicit TcpSocket(QQuickItem *parent = nullptr);
    ~TcpSocket() override;

    QString getPeer() const { return m_peer; }
    void setPeer(const QString &peer);
    int getPort() const { return m_port; }
    void setPort(int port);

    Q_INVOKABLE void connectToHost();
    Q_INVOKABLE void disconnectFromHost();
    Q_INVOKABLE void setSocketOption(int option, const QVariant &value);
    Q_INVOKABLE void setSocketDescriptor(QMLTcpSockets::QIntPtr *socketDescriptor);
    Q_INVOKABLE bool writeBytes(const QList<int> &bytes);

    // Takes over an accepted connection; signals only when announce is set.
    void adoptDescriptor(QIntPtr *socketDescriptor, bool announce);
    QAbstractSocket::SocketState state() const { return m_socket->state(); }

signals:
    void peerChanged();
    void portChanged();
    void connected();
    void disconnected();
    void error(int socketError);
    void bytesReceived(const QList<int> &bytes);

private:
    // The most bytes handed on at one turn of the event loop.
    static constexpr qint64 MaxChunkBytes = 4096;

    void publishReceived();
    void setPeerAndPort(const QString &peer, int port, bool announce);

    QTcpSocket *m_socket;
    bool m_publishPosted = false;
    QString m_peer;
    quint16 m_port = 0;
};

} // namespace QMLTcpSockets

#endif // TCPSOCKET_H
