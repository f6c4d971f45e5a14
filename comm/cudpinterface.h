#ifndef CUDPINTERFACE_H
#define CUDPINTERFACE_H

#include "comm/ccommunicationinterface.h"

#include <QAbstractSocket>
#include <QHostAddress>

class QUdpSocket;

// The UDP variant of the controller link: binds the configured local endpoint,
// sends each frame as one datagram to the configured remote endpoint and takes
// datagrams only from the remote endpoint's address.
class CUdpInterface : public CCommunicationInterface
{
    Q_OBJECT
public:
    explicit CUdpInterface(QObject *parent = nullptr);

    bool initCommunication() override;
    void sendData(QByteArray data) override;

private slots:
    void slotReadDatagrams();
    void slotStateChanged(QAbstractSocket::SocketState state);

private:
    enum class DatagramVerdict { Emit, Skip, Stop };

    static DatagramVerdict examine(const QByteArray &datagram);
    bool acceptedSender(const QHostAddress &sender) const;

    QUdpSocket *m_udpSocket;
};

#endif // CUDPINTERFACE_H
