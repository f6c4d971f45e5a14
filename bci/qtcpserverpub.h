#ifndef QTCPSERVERPUB_H
#define QTCPSERVERPUB_H

#include <QTcpServer>

namespace QMLTcpSockets {

// A server that hands every accepted connection out as its native descriptor
// instead of queueing it, so that the scene can give it to a socket element.
class QTcpServerPub : public QTcpServer
{
    Q_OBJECT
public:
    explicit QTcpServerPub(QObject *parent = nullptr)
        : QTcpServer(parent)
    {
    }

signals:
    void incomingConnectionSignal(qintptr socketDescriptor);

protected:
    void incomingConnection(qintptr socketDescriptor) override { emit incomingConnectionSignal(socketDescriptor); }
};

} // namespace QMLTcpSockets

#endif // QTCPSERVERPUB_H
