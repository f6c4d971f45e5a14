/*
 * Moves the three termination signals from handlers to a descriptor: block() masks them in the
 * calling thread, so threads started later inherit the mask, and quitOnSignals() reads them
 * through signalfd and exits the event loop.
 */
#include "toolsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t terminationSignals()
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGHUP);
    return quitSignals;
}

} // namespace

namespace ToolSignals {

bool block()
{
    const sigset_t quitSignals = terminationSignals();
    return ::pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr) == 0;
}

void quitOnSignals(QCoreApplication &app)
{
    const sigset_t quitSignals = terminationSignals();
    // If signalfd fails, no notifier is made and the signals stay blocked.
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

} // namespace ToolSignals
