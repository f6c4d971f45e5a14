#pragma once

#include "simlink.h"

#include <QHostAddress>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

// TCP link: listens on one address and port and serves one client at a time;
// a new client replaces the old one.
class TcpLink : public SimLink
{
    Q_OBJECT

public:
    TcpLink(const QHostAddress &address, quint16 port, QObject *parent = nullptr);
    ~TcpLink() override;

    bool open(QString *error) override;
    void close() override;
    bool isOpen() const override;
    QString endpoint() const override;
    void send(const QByteArray &bytes) override;

private:
    void acceptClients();
    void adoptClient(QTcpSocket *client);
    void dropClient();
    void readClient();

    QHostAddress m_address;
    quint16 m_port;
    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
};
