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
    void reportForeignSender(const QHostAddress &address, quint16 port);

    QUdpSocket *m_udpSocket;
    // The unexpected sender last warned about: its further datagrams are
    // logged only among the real-time lines.
    QHostAddress m_foreignAddress;
    quint16 m_foreignPort = 0;
};

#endif // CUDPINTERFACE_H
