/*
 * Opens a pseudo-terminal pair, makes the slave raw at 115200 baud, points a symbolic link at the
 * slave and forwards what arrives on the master as bytesReceived. open() runs openPair,
 * makeSlaveRaw and pointLinkAtSlave in that order and undoes everything through close() when one
 * fails; the notifier is made only after all three succeed. send() first drops stale slave input;
 * close() also removes the link.
 */
#include "ptyport.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bytes left unread in the slave's input queue beyond which nobody is reading
// (the console has the port closed): the old bytes are dropped, as a serial
// line loses what no one receives.
constexpr int StaleInputLimit = 3072;

// Reads errno as it stands, so it must run straight after the failing call.
QString errnoText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PtyPort::PtyPort(const QString &linkPath, QObject *parent)
    : QObject(parent)
    , m_linkPath(linkPath)
{
}

PtyPort::~PtyPort()
{
    close();
}

bool PtyPort::open(QString *error)
{
    if (isOpen())
        return true;
    if (!openPair(error) || !makeSlaveRaw(error) || !pointLinkAtSlave(error)) {
        close();
        return false;
    }
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyPort::readMaster);
    return true;
}

bool PtyPort::openPair(QString *error)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        *error = errnoText("posix_openpt");
        return false;
    }
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    char name[128];
    // grantpt and unlockpt must succeed before the slave can be opened; ptsname_r gives the path
    // kept for device() and the link.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::ptsname_r(m_master, name, sizeof name) != 0) {
        *error = errnoText("pseudo-terminal set-up");
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        *error = errnoText("open slave");
        return false;
    }
    return true;
}

bool PtyPort::makeSlaveRaw(QString *error)
{
    // cfmakeraw turns off echo, line editing and byte translation, so frame bytes pass unchanged.
    termios settings;
    if (::tcgetattr(m_slave, &settings) != 0) {
        *error = errnoText("tcgetattr");
        return false;
    }
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B115200);
    ::cfsetospeed(&settings, B115200);
    if (::tcsetattr(m_slave, TCSANOW, &settings) != 0) {
        *error = errnoText("tcsetattr");
        return false;
    }
    return true;
}

bool PtyPort::pointLinkAtSlave(QString *error)
{
    const QFileInfo existing(m_linkPath);
    // A regular file or directory at the link path is refused; an existing symbolic link is
    // replaced.
    if (existing.exists() && !existing.isSymLink()) {
        *error = QStringLiteral("%1 exists and is not a symbolic link").arg(m_linkPath);
        return false;
    }
    // Link under a temporary name and rename it over the old link, so the path
    // never dangles while it is re-pointed.
    const QByteArray target = QFile::encodeName(m_slavePath);
    const QByteArray path = QFile::encodeName(m_linkPath);
    // E.g. link /tmp/sim0 is made as /tmp/sim0.new4711 first; a leftover of that name is unlinked
    // so symlink() does not fail.
    const QByteArray temporary = path + ".new" + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    if (::symlink(target.constData(), temporary.constData()) != 0
        || ::rename(temporary.constData(), path.constData()) != 0) {
        *error = errnoText("symlink");
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

void PtyPort::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // m_master still holds the old descriptor here, so the link goes only when the pair had been
    // opened.
    if (m_master >= 0 && QFileInfo(m_linkPath).isSymLink())
        QFile::remove(m_linkPath);
    m_master = -1;
    m_slave = -1;
}

bool PtyPort::isOpen() const
{
    return m_master >= 0;
}

QString PtyPort::linkPath() const
{
    return m_linkPath;
}

QString PtyPort::device() const
{
    return m_slavePath;
}

void PtyPort::readMaster()
{
    char chunk[1024];
    QByteArray received;
    for (;;) {
        // The master is non-blocking, so this drains everything queued and stops at EAGAIN or end;
        // all of it goes out as one signal.
        const ssize_t count = ::read(m_master, chunk, sizeof chunk);
        if (count > 0) {
            received.append(chunk, int(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break;
    }
    if (!received.isEmpty())
        emit bytesReceived(received);
}

void PtyPort::send(const QByteArray &bytes)
{
    if (!isOpen())
        return;
    // When the console end is not reading, bytes would otherwise pile up in the slave's queue
    // until writes fail.
    discardStaleInput();
    const char *data = bytes.constData();
    ssize_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_master, data, size_t(left));
        if (written > 0) {
            data += written;
            left -= written;
        } else if (written < 0 && errno != EINTR) {
            return; // the line is full: the rest is lost, as on a real wire
        }
    }
}

void PtyPort::discardStaleInput()
{
    int queued = 0;
    // TIOCINQ counts bytes written to the master that no slave reader has taken; at 3072 or more
    // the whole queue is flushed, not just the excess.
    if (::ioctl(m_slave, TIOCINQ, &queued) == 0 && queued >= StaleInputLimit)
        ::tcflush(m_slave, TCIFLUSH);
}
