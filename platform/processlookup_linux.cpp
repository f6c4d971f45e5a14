/*
 * Answers process questions from the Linux /proc tree. To find who holds a UDP port, it collects
 * the socket inodes bound to the port from both kernel tables, then scans every numeric /proc
 * entry for a descriptor that links to one of them. Executable identity compares the device and
 * inode of /proc/PID/exe with those of the given path. Ending a process sends SIGTERM and polls
 * /proc/PID/stat until the process is gone or a zombie, then escalates to SIGKILL.
 */
#include "platform/processlookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Polling interval of waitUntilGone; a wait can overrun its limit by up to one interval.
constexpr int PollMs = 20;

// The inodes of the UDP sockets bound to the local port, from one of the
// kernel's socket tables ("sl local_address rem_address st ... inode ...",
// addresses as hex "ADDRESS:PORT").
void collectSocketInodes(const QString &table, quint16 port, QSet<QByteArray> *inodes)
{
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return;
    file.readLine(); // the header
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 10)
            continue;
        const QByteArray &local = fields.at(1);
        bool ok = false;
        // The port is the hex after the last colon, e.g. a local address of 0100007F:1F90 gives
        // 0x1F90 = 8080. Inode 0 is excluded, so entries without a socket inode never match.
        const uint localPort = local.mid(local.lastIndexOf(':') + 1).toUInt(&ok, 16);
        if (ok && localPort == port && fields.at(9) != "0")
            inodes->insert(fields.at(9));
    }
}

bool holdsSocket(const QString &pid, const QSet<QByteArray> &inodes)
{
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList fds = QDir(fdDir).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &fd : fds) {
        char target[64];
        const QByteArray link = QFile::encodeName(fdDir + QLatin1Char('/') + fd);
        // One byte of the buffer is kept spare. A socket link reads as socket:[INODE], which fits
        // easily; a longer target is cut off and cannot match.
        const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
        if (length <= 0)
            continue;
        const QByteArray text(target, int(length));
        // Strips the 8-byte socket:[ prefix and the closing bracket, e.g. socket:[12345] gives
        // 12345, the same form stored from the tables.
        if (text.startsWith("socket:[") && text.endsWith(']') && inodes.contains(text.mid(8, text.size() - 9)))
            return true;
    }
    return false;
}

bool sameFile(const QByteArray &first, const QByteArray &second)
{
    struct stat a;
    struct stat b;
    return ::stat(first.constData(), &a) == 0 && ::stat(second.constData(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

bool waitUntilGone(qint64 pid, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!ProcessLookup::isGone(pid)) {
        if (clock.elapsed() >= waitMs)
            return false;
        QThread::msleep(PollMs);
    }
    return true;
}

} // namespace

QList<qint64> ProcessLookup::udpPortOwners(quint16 port)
{
    QSet<QByteArray> inodes;
    collectSocketInodes(QStringLiteral("/proc/net/udp"), port, &inodes);
    collectSocketInodes(QStringLiteral("/proc/net/udp6"), port, &inodes);
    QList<qint64> owners;
    if (inodes.isEmpty())
        return owners;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool isPid = false;
        // Only numeric /proc entries are processes; entries such as self fail the conversion and
        // are skipped.
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && pid > 0 && holdsSocket(entry, inodes))
            owners << pid;
    }
    return owners;
}

bool ProcessLookup::runsExecutable(qint64 pid, const QString &path)
{
    if (pid <= 0 || path.isEmpty())
        return false;
    return sameFile(QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid)), QFile::encodeName(path));
}

QString ProcessLookup::executablePath(qint64 pid)
{
    char target[4096];
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    return length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
}

bool ProcessLookup::isGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "PID (NAME) STATE ...": the name may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    const int nameEnd = line.lastIndexOf(')');
    // The state follows the last ") ", because the name itself may contain parentheses. A missing
    // file or an unparsable line counts as gone, and state Z (zombie) counts as ended.
    return nameEnd < 0 || line.mid(nameEnd + 2, 1) == "Z";
}

bool ProcessLookup::endProcess(qint64 pid, int termWaitMs, int killWaitMs)
{
    // Never signals itself, or a pid of zero or below, which kill would treat as a process group
    // or as every process.
    if (pid <= 0 || pid == currentProcessId())
        return false;
    // When SIGTERM cannot be sent (no such process, or no permission), the result is simply
    // whether the process is already gone.
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return isGone(pid);
    if (waitUntilGone(pid, termWaitMs))
        return true;
    ::kill(pid_t(pid), SIGKILL);
    return waitUntilGone(pid, killWaitMs);
}

qint64 ProcessLookup::currentProcessId()
{
    return QCoreApplication::applicationPid();
}
