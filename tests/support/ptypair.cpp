/*
 * Wraps openpty. open() makes a raw pair, sets the master non-blocking and re-points the link at
 * the new slave. closeFds() closes both ends, and unplug and replug are built from these two.
 * Reads poll the master in 10 ms steps while processing Qt events, so code under test in the same
 * thread can write in the meantime.
 */
#include "ptypair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair(const QString &linkPath)
    : m_linkPath(linkPath)
{
    open();
}

PtyPair::~PtyPair()
{
    closeFds();
    QFile::remove(m_linkPath);
}

bool PtyPair::open()
{
    char name[256] = {};
    termios raw = {};
    // Raw mode stops the terminal from echoing, translating line ends or acting on control bytes,
    // so bytes pass unchanged.
    cfmakeraw(&raw);
    if (::openpty(&m_master, &m_slave, name, &raw, nullptr) != 0)
        return false;
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slaveName = QString::fromLocal8Bit(name);
    // The old link is removed first, since QFile::link does not replace an existing file.
    QFile::remove(m_linkPath);
    return QFile::link(m_slaveName, m_linkPath);
}

void PtyPair::closeFds()
{
    if (m_master >= 0)
        ::close(m_master);
    // The pair keeps a slave end of its own so that the master never sees a
    // hang-up while the code under test has its end closed.
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

bool PtyPair::write(const QByteArray &bytes)
{
    if (m_master < 0)
        return false;
    // A partial or failed write counts as failure.
    return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

QByteArray PtyPair::read(int timeoutMs)
{
    return readAtLeast(1, timeoutMs);
}

QByteArray PtyPair::readAtLeast(int minBytes, int timeoutMs)
{
    QByteArray result;
    QElapsedTimer timer;
    timer.start();
    while (m_master >= 0 && result.size() < minBytes && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pollfd pfd = {m_master, POLLIN, 0};
        if (::poll(&pfd, 1, 10) <= 0 || !(pfd.revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            result.append(buffer, int(n));
    }
    return result;
}

void PtyPair::unplug()
{
    closeFds();
}

bool PtyPair::replug()
{
    closeFds();
    return open();
}
