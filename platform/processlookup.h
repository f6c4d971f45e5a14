#ifndef PROCESSLOOKUP_H
#define PROCESSLOOKUP_H

#include <QList>
#include <QString>
#include <QtGlobal>

// What the console needs to know about other processes to find a game left
// running by an earlier console, and to end it: who holds a local UDP port,
// which executable a process runs, and ending a process.
//
// On Linux a port's sockets are read from /proc/net/udp and udp6 (their inode)
// and matched against the descriptors in /proc/PID/fd; the executable is
// /proc/PID/exe, compared by file identity (device and inode), so that links to
// the same file count as the same executable. Processes of other users cannot
// be looked into and are never found.
class ProcessLookup
{
public:
    // The processes holding a socket bound to the local UDP port.
    static QList<qint64> udpPortOwners(quint16 port);
    // Whether the process runs the executable file at `path` (relative paths
    // from the working directory).
    static bool runsExecutable(qint64 pid, const QString &path);
    // The path of the executable the process runs, for the log; empty when
    // it cannot be told.
    static QString executablePath(qint64 pid);
    // The process is gone, or has ended and waits to be reaped.
    static bool isGone(qint64 pid);
    // Asks the process to end (SIGTERM); when it has not ended within
    // termWaitMs, kills it (SIGKILL) and waits up to killWaitMs more. Blocks
    // while it waits. True when the process is gone.
    static bool endProcess(qint64 pid, int termWaitMs, int killWaitMs);
    static qint64 currentProcessId();
};

#endif // PROCESSLOOKUP_H
