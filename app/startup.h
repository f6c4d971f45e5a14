#ifndef STARTUP_H
#define STARTUP_H

#include <QCoreApplication>

#include <QByteArray>
#include <QMap>

class DeviceLinkBanner;
class Devices;
class QApplication;

// The console's start-up sequence, run by main(): process environment,
// application object, configuration, style sheet, single-instance guard,
// device link, event loop. Returns the process exit code: -1 when config.xml
// cannot be read, 0 when another copy runs, otherwise the event loop's result.
class StartUp
{
    Q_DECLARE_TR_FUNCTIONS(StartUp)

public:
    static const char *const InstanceKey;
    // InstanceKey followed by a short digest of the installation's directory.
    static QString instanceKey();
    static const char *const StyleSheetPath;
    static const int ExitConfigUnreadable = -1;
    static const int ExitOtherInstance = 0;
    static const int ExitGuardFailed = 2;
    // The longest the quit waits for the links to write out their last commands.
    static const int QuitFlushMs = 2000;

    static int run(int &argc, char **argv);

private:
    static void prepareEnvironment();
    static bool readConfiguration();
    static void applyStyleSheet(QApplication &app);
    static void applyStoredLanguage();
    static void watchDeviceLink();
    static Devices *startDevices();
    static void showLinkTroubles(Devices *devices, DeviceLinkBanner *banner);
    static QMap<QByteArray, int> knownFesBoxes();
};

#endif // STARTUP_H
