#include "platform/singleinstanceguard.h"

#include "app/logcategories.h"

#include <QDir>

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : m_key(key)
    , m_sharedMemory(key)
{
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    release();
}

QString SingleInstanceGuard::lockFilePath() const
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("velmorant-%1.lock").arg(m_key));
}

SingleInstanceGuard::State SingleInstanceGuard::probe()
{
    m_lockFile = std::make_unique<QLockFile>(lockFilePath());
    // Only a dead owner makes the lock stale, never its age.
    m_lockFile->setStaleLockTime(0);
    if (!m_lockFile->tryLock(0)) {
        const QLockFile::LockError error = m_lockFile->error();
        m_lockFile.reset();
        if (error == QLockFile::LockFailedError)
            return State::OtherInstanceRunning;
        m_errorString = QStringLiteral("cannot take the lock file %1").arg(lockFilePath());
        return State::Failed;
    }
    // This process owns the guard: a segment still there was left by a copy
    // that died. Attaching and detaching again removes it with its last user.
    if (m_sharedMemory.attach(QSharedMemory::ReadWrite)) {
        qCWarning(lcPlatform) << "removing the single-instance segment of a copy that died";
        m_sharedMemory.detach();
    }
    return State::Free;
}

bool SingleInstanceGuard::create()
{
    if (m_sharedMemory.isAttached())
        return true;
    if (m_sharedMemory.create(1, QSharedMemory::ReadWrite))
        return true;
    // This process holds the lock, so a segment under the same key can only be
    // an orphan whose key file was removed meanwhile: reap it and try again.
    if (m_sharedMemory.error() == QSharedMemory::AlreadyExists
        && m_sharedMemory.attach(QSharedMemory::ReadWrite)) {
        qCWarning(lcPlatform) << "removing an orphaned single-instance segment";
        m_sharedMemory.detach();
        if (m_sharedMemory.create(1, QSharedMemory::ReadWrite))
            return true;
    }
    m_errorString = m_sharedMemory.errorString();
    return false;
}

void SingleInstanceGuard::release()
{
    if (m_sharedMemory.isAttached())
        m_sharedMemory.detach();
    if (m_lockFile) {
        m_lockFile->unlock();
        m_lockFile.reset();
    }
}
