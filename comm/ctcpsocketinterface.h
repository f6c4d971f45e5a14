#ifndef CTCPSOCKETINTERFACE_H
#define CTCPSOCKETINTERFACE_H

#include "comm/ccommunicationinterface.h"
#include "comm/framecutter.h"

#include <QAbstractSocket>

class QTcpSocket;
class QTimer;

// The TCP variant of the controller link: a client that connects to the
// configured endpoint, tries again every second while the link is down, and
// cuts the incoming stream into frames like the serial link.
class CTcpSocketInterface : public CCommunicationInterface
{
    Q_OBJECT
public:
    explicit CTcpSocketInterface(QObject *parent = nullptr);

    bool initCommunication() override;
    void sendData(QByteArray data) override;
    bool isLinkUp() const override;

    bool isConnected() const;
    // The pause between connection attempts while the link is down.
    void setReconnectInterval(int ms);

    static const int ReconnectIntervalMs = 1000;

private slots:
    void slotReadyRead();
    void slotConnected();
    void slotDisconnected();
    void slotError(QAbstractSocket::SocketError error);
    void slotReconnectTick();

private:
    void connectToPeer();
    void reportError(const QString &text);

    QTcpSocket *m_tcpSocket;
    QTimer *m_reconnectTimer;
    FrameCutter m_frameCutter;
    QString m_lastErrorText;
};

#endif // CTCPSOCKETINTERFACE_H
