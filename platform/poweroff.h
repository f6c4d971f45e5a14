#ifndef POWEROFF_H
#define POWEROFF_H

#include <QString>

// Powers the computer off. The command is a setting ("Platform/powerOffCommand"
// in "./DependFile/conf/platform.ini", default "systemctl poweroff"); it is
// split into program and arguments and started on its own, without a shell.
class PowerOff
{
public:
    static const char *const SettingsPath;
    static const char *const CommandKey;
    static const char *const DefaultCommand;

    static QString command();
    // Starts the power-off command; false when it could not be started.
    static bool request();
};

#endif // POWEROFF_H
