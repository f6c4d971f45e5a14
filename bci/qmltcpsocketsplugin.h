#ifndef QMLTCPSOCKETSPLUGIN_H
#define QMLTCPSOCKETSPLUGIN_H

#include <QQmlExtensionPlugin>

namespace QMLTcpSockets {

// The plug-in's types for the scene language, version 1.0 of the module it is
// loaded for.
class QMLTcpSocketsPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
public:
    void registerTypes(const char *uri) override;
};

// The start-up registration the scene imports: "TcpSocket" 2.0.
void registerTcpSocketType();

} // namespace QMLTcpSockets

#endif // QMLTCPSOCKETSPLUGIN_H
