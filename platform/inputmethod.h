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

private:
    static QString platformDefault();
};

#endif // INPUTMETHOD_H
