#include "platform/terminationsignals.h"

#include "app/logcategories.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {
bool g_requested = false;
}

bool TerminationSignals::requested()
{
    return g_requested;
}

void TerminationSignals::install()
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGHUP);
    if (::pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0) {
        qCWarning(lcPlatform) << "cannot block the termination signals";
        return;
    }
    const int fd = ::signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) {
        qCWarning(lcPlatform) << "cannot watch the termination signals";
        return;
    }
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
    if (::read(m_fd, &info, sizeof info) != ssize_t(sizeof info))
        return;
    qCInfo(lcPlatform) << "termination signal" << info.ssi_signo << "- quitting";
    g_requested = true;
    // Ends the event loops that run, modal ones included.
    QCoreApplication::quit();
}
