#pragma once

#include "simlink.h"

#include <QHostAddress>

class QUdpSocket;

// UDP link: every datagram from the console is one host frame; every reply is
// one datagram "AB L payload 00 CD 00 00 00 00" sent to the peer.
class UdpLink : public SimLink
{
    Q_OBJECT

public:
    UdpLink(const QHostAddress &address, quint16 port, const QHostAddress &peer, quint16 peerPort,
            QObject *parent = nullptr);
    ~UdpLink() override;

    bool open(QString *error) override;
    void close() override;
    bool isOpen() const override;
    QString endpoint() const override;
    QByteArray frame(const QByteArray &payload) const override;
    void send(const QByteArray &bytes) override;

private:
    void readDatagrams();

    QHostAddress m_address;
    quint16 m_port;
    QHostAddress m_peer;
    quint16 m_peerPort;
    QUdpSocket *m_socket = nullptr;
};
