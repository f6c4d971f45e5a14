/*
 * Reads the power-off command from the INI settings and falls back to the default when the key is
 * missing or blank. It then splits the command into a program and its arguments, starts it
 * detached without a shell, and logs the command and any failure to start it.
 */
#include "platform/poweroff.h"

#include "app/logcategories.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>

const char *const PowerOff::SettingsPath = "./DependFile/conf/platform.ini";
const char *const PowerOff::CommandKey = "Platform/powerOffCommand";
const char *const PowerOff::DefaultCommand = "systemctl poweroff";

QString PowerOff::command()
{
    const QSettings settings(QString::fromLatin1(SettingsPath), QSettings::IniFormat);
    const QString configured = settings.value(QLatin1String(CommandKey)).toString().trimmed();
    return configured.isEmpty() ? QString::fromLatin1(DefaultCommand) : configured;
}

bool PowerOff::request()
{
    // Quoted parts stay one argument: for example, a 'b c' gives the program a and the single
    // argument b c.
    QStringList arguments = QProcess::splitCommand(command());
    if (arguments.isEmpty()) {
        qCWarning(lcPlatform) << "power-off: the command is empty";
        return false;
    }
    const QString program = arguments.takeFirst();
    qCInfo(lcPlatform).noquote() << "power-off:" << program << arguments.join(QLatin1Char(' '));
    if (!QProcess::startDetached(program, arguments)) {
        qCWarning(lcPlatform).noquote() << "power-off: cannot start" << program;
        return false;
    }
    return true;
}
