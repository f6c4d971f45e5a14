#ifndef TCPSERVER_H
#define TCPSERVER_H

#include <QQuickItem>

namespace QMLTcpSockets {

class QIntPtr;
class QTcpServerPub;

// A TCP server for the scene language: each accepted connection is announced
// as a descriptor object for a socket element to take over.
class TcpServer : public QQuickItem
{
    Q_OBJECT
    Q_DISABLE_COPY(TcpServer)
    Q_PROPERTY(bool listen READ isListening WRITE setListening NOTIFY listeningChanged)
    Q_PROPERTY(QString host READ getHost WRITE setHost NOTIFY hostChanged)
    Q_PROPERTY(int port READ getPort WRITE setPort NOTIFY portChanged)

public:
    explicit TcpServer(QQuickItem *parent = nullptr);
    ~TcpServer() override;

    bool isListening() const;
    void setListening(bool listening);
    QString getHost() const { return m_host; }
    void setHost(const QString &host);
    int getPort() const { return m_port; }
    void setPort(int port);

signals:
    void listeningChanged();
    void hostChanged();
    void portChanged();
    void newConnection(QMLTcpSockets::QIntPtr *socketDescriptor);

private:
    // Stops listening, applies the change, and listens again if it was.
    template <typename Change>
    void restartAround(Change change);

    QTcpServerPub *m_server;
    QString m_host = QStringLiteral("0.0.0.0");
    quint16 m_port = 0;
};

} // namespace QMLTcpSockets

#endif // TCPSERVER_H
