#ifndef SINGLEINSTANCEGUARD_H
#define SINGLEINSTANCEGUARD_H

#include <QLockFile>
#include <QSharedMemory>
#include <QString>

#include <memory>

// Refuses a second running copy of the console. The guard is a named
// shared-memory segment that lives as long as the process. On Linux a segment
// outlives a process that was killed, so ownership is decided by a lock file
// beside it, which names its owner's PID and is taken over when that owner is
// dead; an orphaned segment is then reaped before it is created anew.
class SingleInstanceGuard
{
public:
    enum class State { Free, OtherInstanceRunning, Failed };

    explicit SingleInstanceGuard(const QString &key);
    ~SingleInstanceGuard();

    // Checks for a running copy; on Free this process owns the guard.
    State probe();
    // Creates the segment (1 byte). False when it can be neither attached nor created.
    bool create();
    void release();
    QString errorString() const { return m_errorString; }

private:
    QString lockFilePath() const;

    QString m_key;
    QSharedMemory m_sharedMemory;
    std::unique_ptr<QLockFile> m_lockFile;
    QString m_errorString;
};

#endif // SINGLEINSTANCEGUARD_H
