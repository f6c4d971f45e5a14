// eeg-link-sim: plays the EEG link program of the visual BCI training for the
// console's stimulation scene.

#include "eeglinksimulator.h"
#include "eegsimoptions.h"

#include "toolsignals.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Called before the application object exists; its result decides below whether quitOnSignals
    // is connected.
    const bool signalsBlocked = ToolSignals::block();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("eeg-link-sim"));

    EegSimOptions options;
    QString error;
    if (!EegSimOptions::parse(app.arguments(), &options, &error)) {
        // An empty error means help was asked for: the usage goes to stdout and the exit code is
        // 0. Bad arguments print the reason and the usage to stderr and exit with 2.
        if (error.isEmpty()) {
            std::fputs(qPrintable(EegSimOptions::usage()), stdout);
            return 0;
        }
        std::fprintf(stderr, "eeg-link-sim: %s\n%s", qPrintable(error), qPrintable(EegSimOptions::usage()));
        return 2;
    }

    if (signalsBlocked)
        ToolSignals::quitOnSignals(app);
    EegLinkSimulator simulator(options);
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "eeg-link-sim: %s\n", qPrintable(error));
        // A failed start (log, script or port) exits with 1.
        return 1;
    }
    return app.exec();
}
