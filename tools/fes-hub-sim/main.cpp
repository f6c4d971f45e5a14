// fes-hub-sim: plays the FES radio hub and its stimulator boxes for the console.

#include "hubsimoptions.h"
#include "hubsimulator.h"

#include "toolsignals.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The pseudo-terminal's symbolic link is removed on the way out.
    const bool signalsBlocked = ToolSignals::block();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fes-hub-sim"));

    HubSimOptions options;
    QString error;
    if (!HubSimOptions::parse(app.arguments(), &options, &error)) {
        if (error.isEmpty()) {
            std::fputs(qPrintable(HubSimOptions::usage()), stdout);
            return 0;
        }
        std::fprintf(stderr, "fes-hub-sim: %s\n%s", qPrintable(error), qPrintable(HubSimOptions::usage()));
        return 2;
    }

    if (signalsBlocked)
        ToolSignals::quitOnSignals(app);
    HubSimulator simulator(options);
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "fes-hub-sim: %s\n", qPrintable(error));
        return 1;
    }
    return app.exec();
}
