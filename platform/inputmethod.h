#ifndef INPUTMETHOD_H
#define INPUTMETHOD_H

#include <QString>

// The on-screen input method the console asks the framework to load. The module
// name is a setting ("InputMethod/module" in "./DependFile/conf/platform.ini");
// without it the platform's default is used: the "tgtsml" module on Windows, and
// on Linux Qt's virtual keyboard when it is installed.
class InputMethod
{
public:
    static const char *const SettingsPath;

    // Sets QT_IM_MODULE; must run before the application object exists.
    static void select();
    static QString moduleName();
    // Releases the windows left when the program ends (the virtual keyboard's
    // panel), while the display connection is still there: the keyboard's
    // own clean-up comes after the connection is gone and would crash.
    // Call it after the event loop, before the application object goes.
    static void releaseWindows();

private:
    static QString platformDefault();
};

#endif // INPUTMETHOD_H
