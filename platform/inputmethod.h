#ifndef INPUTMETHOD_H
#define INPUTMETHOD_H

#include <QString>

// The on-screen input method the console asks the framework to load. The module
// name is a setting ("InputMethod/module" in "./DependFile/conf/platform.ini");
// without it the platform's default is used: the "tgtsml" module on Windows, and
// on Linux the console's own on-screen keyboard ("velmorant"). "none" names no
// module: no on-screen keyboard.
class InputMethod
{
public:
    static const char *const SettingsPath;

    // Sets QT_IM_MODULE; must run before the application object exists.
    static void select();
    static QString moduleName();
    // The on-screen keyboard starts text fields in Chinese (pinyin) or English,
    // following the interface language.
    static void setPreferChinese(bool chinese);
    // Releases the windows left when the program ends (another module's input
    // panel), while the display connection is still there: a module's own
    // clean-up may come after the connection is gone and crash.
    // Call it after the event loop, before the application object goes.
    static void releaseWindows();

private:
    static QString platformDefault();
};

#endif // INPUTMETHOD_H
