#include "platform/inputmethod.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QLibraryInfo>
#include <QSettings>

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
    // The "tgtsml" module exists only on the Windows installation.
    const QString plugin = QLibraryInfo::location(QLibraryInfo::PluginsPath)
        + QStringLiteral("/platforminputcontexts/libqtvirtualkeyboardplugin.so");
    if (QFileInfo::exists(plugin))
        return QStringLiteral("qtvirtualkeyboard");
    return QString();
}

void InputMethod::releaseWindows()
{
    for (QWindow *window : QGuiApplication::allWindows())
        window->destroy();
}
