// trainer-sim: plays the trainer's motor controller for the console.

#include "simoptions.h"
#include "simulator.h"

#include "toolsignals.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The link is closed, and the pseudo-terminal's symbolic link removed, on
    // the way out.
    const bool signalsBlocked = ToolSignals::block();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("trainer-sim"));

    SimOptions options;
    QString error;
    if (!SimOptions::parse(app.arguments(), &options, &error)) {
        if (error.isEmpty()) {
            std::fputs(qPrintable(SimOptions::usage()), stdout);
            return 0;
        }
        std::fprintf(stderr, "trainer-sim: %s\n%s", qPrintable(error), qPrintable(SimOptions::usage()));
        return 2;
    }

    if (signalsBlocked)
        ToolSignals::quitOnSignals(app);
    Simulator simulator(options);
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "trainer-sim: %s\n", qPrintable(error));
        return 1;
    }
    return app.exec();
}
