#include "platform/inputmethod.h"

#include "platform/keyboardinputcontext.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QSettings>
#include <QtPlugin>

// The console's own keyboard is linked in and offered as the module "velmorant".
Q_IMPORT_PLUGIN(KeyboardInputContextPlugin)

const char *const InputMethod::SettingsPath = "./DependFile/conf/platform.ini";

void InputMethod::select()
{
    const QString module = moduleName();
    if (!module.isEmpty())
        qputenv("QT_IM_MODULE", module.toLocal8Bit());
}

QString InputMethod::moduleName()
{
    if (QFileInfo::exists(QString::fromLatin1(SettingsPath))) {
        const QSettings settings(QString::fromLatin1(SettingsPath), QSettings::IniFormat);
        const QString configured = settings.value(QStringLiteral("InputMethod/module")).toString();
        if (!configured.isEmpty())
            return configured;
    }
    return platformDefault();
}

QString InputMethod::platformDefault()
{
    // The "tgtsml" module exists only on the Windows installation; here the
    // console's own keyboard stands in for it.
    return QStringLiteral("velmorant");
}

void InputMethod::setPreferChinese(bool chinese)
{
    KeyboardInputContext::setPreferChinese(chinese);
}

void InputMethod::releaseWindows()
{
    for (QWindow *window : QGuiApplication::allWindows())
        window->destroy();
}
