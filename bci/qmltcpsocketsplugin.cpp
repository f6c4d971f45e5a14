/*
 * Registers the socket types with the QML engine in two ways. As a plug-in, it registers the
 * server, the socket, the descriptor holder, a factory singleton and the enum holder as version
 * 1.0 of the URI it is loaded for. registerTcpSocketType registers only the socket, as "TcpSocket"
 * 2.0, with no plug-in needed.
 */
#include "bci/qmltcpsocketsplugin.h"

#include "bci/qintptr.h"
#include "bci/tcpserver.h"
#include "bci/tcpsocket.h"
#include "bci/tcpsocketenums.h"
#include "bci/tcpsocketfactory.h"

#include <QQmlEngine>

namespace QMLTcpSockets {

void QMLTcpSocketsPlugin::registerTypes(const char *uri)
{
    qmlRegisterType<TcpServer>(uri, 1, 0, "TcpServer");
    qmlRegisterType<TcpSocket>(uri, 1, 0, "TcpSocket");
    qmlRegisterType<QIntPtr>(uri, 1, 0, "QIntPtr");
    // The callback makes one factory for each engine, and that engine owns the object it returns.
    qmlRegisterSingletonType<TcpSocketFactory>(uri, 1, 0, "TcpSocketFactory",
                                               [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                   return new TcpSocketFactory;
                                               });
    // The scene can read the enum values but cannot create the type; trying to do so reports this
    // message.
    qmlRegisterUncreatableType<TcpSocketEnums>(uri, 1, 0, "TcpSocketEnums",
                                               QStringLiteral("TcpSocketEnums holds enumerations only"));
}

void registerTcpSocketType()
{
    qmlRegisterType<TcpSocket>("TcpSocket", 2, 0, "TcpSocket");
}

} // namespace QMLTcpSockets
