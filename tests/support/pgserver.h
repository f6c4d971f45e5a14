#ifndef PGSERVER_H
#define PGSERVER_H

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own: a cluster made with initdb in a
// temporary directory and run with pg_ctl on a free local port, with password
// logins over TCP. The programs run as the calling user, or as "nobody" when
// that is root (the server refuses to run as root). Stopped and removed when
// the object goes.
class PgServer
{
public:
    static constexpr const char *SuperUser = "velmoadmin";
    static constexpr const char *Password = "pg-test-Pa55";
    static constexpr const char *DatabaseName = "velmo";

    PgServer();
    ~PgServer();

    // Makes the cluster, starts it and creates DatabaseName; false (see
    // errorString) when the server programs are missing or fail.
    bool start();
    // Stops the server (fast shutdown: sessions end) and starts it again on
    // the same port.
    bool stop();
    bool restart();
    bool isRunning() const { return m_running; }

    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

    // Runs one SQL command with psql as the superuser on DatabaseName; the
    // output (tuples only, unaligned) or an empty text on failure.
    QString psql(const QString &sql, bool *ok = nullptr) const;

    // The directory of initdb and pg_ctl, empty when PostgreSQL is not installed.
    static QString binDirectory();

private:
    bool run(const QString &program, const QStringList &arguments, int timeoutMs = 60000) const;
    QStringList asServerUser(const QString &program, const QStringList &arguments) const;
    bool handToServerUser(const QString &path) const;
    static quint16 freePort();

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_dataDir;
    QString m_socketDir;
    quint16 m_port = 0;
    bool m_running = false;
    mutable QString m_error;
};

#endif // PGSERVER_H
