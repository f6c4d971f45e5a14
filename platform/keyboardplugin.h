#ifndef KEYBOARDPLUGIN_H
#define KEYBOARDPLUGIN_H

#include <qpa/qplatforminputcontextplugin_p.h>

// Offers the console's on-screen keyboard to Qt as the input method module
// "velmorant". It is linked into the console, not loaded from a file.
class KeyboardInputContextPlugin : public QPlatformInputContextPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE "keyboardplugin.json")
public:
    QPlatformInputContext *create(const QString &key, const QStringList &parameters) override;
};

#endif // KEYBOARDPLUGIN_H
