// trainer-sim: plays the trainer's motor controller for the console.

#include "simoptions.h"
#include "simulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// SIGTERM, SIGINT and SIGHUP end the event loop, so the link is closed and the
// pseudo-terminal's symbolic link removed on the way out.
void quitOnTerminationSignals(QCoreApplication &app)
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGHUP);
    if (::sigprocmask(SIG_BLOCK, &quitSignals, nullptr) != 0)
        return;
    const int fd = ::signalfd(-1, &quitSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0)
        return;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd] {
        signalfd_siginfo info;
        const ssize_t count = ::read(fd, &info, sizeof info);
        Q_UNUSED(count)
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char *argv[])
{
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

    quitOnTerminationSignals(app);
    Simulator simulator(options);
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "trainer-sim: %s\n", qPrintable(error));
        return 1;
    }
    return app.exec();
}
