// Built as a static plugin: it registers itself when linked in.
#define QT_STATICPLUGIN
#include "platform/keyboardplugin.h"

#include "platform/keyboardinputcontext.h"

QPlatformInputContext *KeyboardInputContextPlugin::create(const QString &key, const QStringList &parameters)
{
    Q_UNUSED(parameters)
    if (key.compare(QLatin1String("velmorant"), Qt::CaseInsensitive) == 0)
        return new KeyboardInputContext;
    return nullptr;
}

#include "moc_keyboardplugin.cpp"
