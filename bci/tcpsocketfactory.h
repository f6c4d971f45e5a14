#ifndef TCPSOCKETFACTORY_H
#define TCPSOCKETFACTORY_H

#include <QQuickItem>

namespace QMLTcpSockets {

class QIntPtr;
class TcpSocket;

// Makes socket elements from connections a server accepted; one per engine.
class TcpSocketFactory : public QQuickItem
{
    Q_OBJECT
    Q_DISABLE_COPY(TcpSocketFactory)
public:
    explicit TcpSocketFactory(QQuickItem *parent = nullptr)
        : QQuickItem(parent)
    {
    }

    Q_INVOKABLE QMLTcpSockets::TcpSocket *fromDescriptor(QMLTcpSockets::QIntPtr *socketDescriptor, QQuickItem *parent);
};

} // namespace QMLTcpSockets

#endif // TCPSOCKETFACTORY_H
