#ifndef SINGLEINSTANCEGUARD_H
#define SINGLEINSTANCEGUARD_H

#include <QString>

// Refuses a second running copy of the console: one copy per machine and user.
// The guard is a name that the process holds for as long as it lives and that
// the system releases when the process ends, however it ends: a copy that
// crashed or was killed never blocks the next start. The name lives in no
// directory, so neither TMPDIR nor a temporary-file cleaner has a say. On Linux
// it is an abstract-namespace unix socket named after the key and the user ID.
class SingleInstanceGuard
{
public:
    enum class State { Free, OtherInstanceRunning, Failed };

    explicit SingleInstanceGuard(const QString &key);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // Takes the guard. On Free this process holds it until release() or its end.
    State acquire();
    void release();
    bool isHeld() const { return m_fd >= 0; }
    // The name the guard holds (for the log).
    QString name() const { return m_name; }
    QString errorString() const { return m_errorString; }

private:
    QString m_name;
    int m_fd = -1;
    QString m_errorString;
};

#endif // SINGLEINSTANCEGUARD_H
