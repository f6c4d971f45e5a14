/*
 * Builds a socket item under the given parent, which owns it, and has it adopt the descriptor
 * without emitting signals.
 */
#include "bci/tcpsocketfactory.h"

#include "bci/tcpsocket.h"

namespace QMLTcpSockets {

TcpSocket *TcpSocketFactory::fromDescriptor(QIntPtr *socketDescriptor, QQuickItem *parent)
{
    auto *socket = new TcpSocket(parent);
    socket->adoptDescriptor(socketDescriptor, false);
    return socket;
}

} // namespace QMLTcpSockets
