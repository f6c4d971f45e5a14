#ifndef TCPSOCKETENUMS_H
#define TCPSOCKETENUMS_H

#include <QAbstractSocket>

namespace QMLTcpSockets {

// Shows the socket error and socket option enumerations to the scene.
class TcpSocketEnums : public QAbstractSocket
{
    Q_OBJECT
public:
    TcpSocketEnums() = delete;
};

} // namespace QMLTcpSockets

#endif // TCPSOCKETENUMS_H
