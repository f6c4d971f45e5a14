/*
 * Blocks SIGTERM, SIGINT and SIGHUP through the thread signal mask, then reads them from a
 * nonblocking signalfd watched by a QSocketNotifier parented to the application. A delivered
 * signal thus becomes an ordinary event on the GUI thread, which sets the requested flag and quits
 * the application.
 */
#include "platform/terminationsignals.h"

#include "app/logcategories.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

bool g_blocked = false;
bool g_requested = false;

sigset_t terminationSignals()
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGHUP);
    return mask;
}

} // namespace

bool TerminationSignals::requested()
{
    return g_requested;
}

bool TerminationSignals::block()
{
    const sigset_t mask = terminationSignals();
    // g_blocked records whether blocking succeeded, so install() can tell that block() was skipped
    // or failed and retry it late.
    g_blocked = ::pthread_sigmask(SIG_BLOCK, &mask, nullptr) == 0;
    return g_blocked;
}

void TerminationSignals::install()
{
    if (!g_blocked) {
        // Threads started before this point may still take the signals.
        qCWarning(lcPlatform) << "termination signals were not blocked before the application started";
        if (!block()) {
            qCWarning(lcPlatform) << "cannot block the termination signals";
            return;
        }
    }
    const sigset_t mask = terminationSignals();
    // The signalfd only receives signals that stay blocked; a thread without the mask would take
    // them the usual way instead.
    const int fd = ::signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) {
        qCWarning(lcPlatform) << "cannot watch the termination signals";
        return;
    }
    // The application object owns the watcher, so it keeps watching until the application is
    // destroyed.
    new TerminationSignals(fd, QCoreApplication::instance());
}

TerminationSignals::TerminationSignals(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::slotSignalled);
}

void TerminationSignals::slotSignalled()
{
    signalfd_siginfo info;
    // A short or failed read, for instance when nothing is pending on the nonblocking descriptor,
    // ignores the activation.
    if (::read(m_fd, &info, sizeof info) != ssize_t(sizeof info))
        return;
    qCInfo(lcPlatform) << "termination signal" << info.ssi_signo << "- quitting";
    g_requested = true;
    // Ends the event loops that run, modal ones included.
    QCoreApplication::quit();
}
