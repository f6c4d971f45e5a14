/*
 * Builds and runs a throwaway PostgreSQL cluster for tests. start() picks a free port, writes the
 * superuser's password file, gives the temporary directory to the server user, runs initdb, starts
 * the server through restart() and creates the database. psql() then runs statements over the Unix
 * socket in the socket directory. Every server program goes through asServerUser(), which wraps it
 * in runuser when the test runs as root. The destructor stops a running server before the
 * temporary directory is removed.
 */
#include "pgserver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <unistd.h>

namespace {
const char *const ServerUser = "nobody";
}

PgServer::PgServer()
    : m_dir(QStringLiteral("/tmp/velmorant-pg-XXXXXX"))
    , m_bin(binDirectory())
{
    m_dataDir = m_dir.filePath(QStringLiteral("data"));
    m_socketDir = m_dir.filePath(QStringLiteral("socket"));
}

PgServer::~PgServer()
{
    if (m_running)
        stop();
}

QString PgServer::binDirectory()
{
    const QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Version directories sort by number, highest first, so 16 comes before 9 although it sorts
    // after it as text; a name that is not a number counts as 0.
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return QString();
}

quint16 PgServer::freePort()
{
    // Port 0 lets the system choose an unused port. The probe closes when it goes out of scope,
    // which frees the port for the server; 0 comes back when no listener could be made.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QStringList PgServer::asServerUser(const QString &program, const QStringList &arguments) const
{
    // Only root needs the switch; for any other user the command is the program and its arguments
    // unchanged.
    if (::getuid() != 0)
        return QStringList{program} + arguments;
    return QStringList{QStringLiteral("/usr/sbin/runuser"), QStringLiteral("-u"), QString::fromLatin1(ServerUser),
                       QStringLiteral("--"), program}
           + arguments;
}

bool PgServer::run(const QString &program, const QStringList &arguments, int timeoutMs) const
{
    const QStringList command = asServerUser(program, arguments);
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    // A timeout, a crash and a nonzero exit all count as failure, and the merged output becomes
    // part of errorString.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

// The server user must own its cluster and be able to reach it.
bool PgServer::handToServerUser(const QString &path) const
{
    if (::getuid() != 0)
        return true;
    QProcess chown;
    chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QString::fromLatin1(ServerUser), path});
    return chown.waitForFinished() && chown.exitCode() == 0
           && QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOther | QFile::ReadOther);
}

bool PgServer::start()
{
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL server programs not installed");
        return false;
    }
    // The port is chosen once, so restart() after stop() and every psql() use the same one.
    m_port = freePort();
    const QString passwordFile = m_dir.filePath(QStringLiteral("pw"));
    QFile pw(passwordFile);
    if (!m_dir.isValid() || !QDir().mkpath(m_socketDir) || !pw.open(QIODevice::WriteOnly)
        || pw.write(Password) < 0) {
        m_error = QStringLiteral("cannot prepare %1").arg(m_dir.path());
        return false;
    }
    pw.close();
    if (!handToServerUser(m_dir.path()))
        return false;
    // Local socket logins are trusted, so the tools here need no password, while TCP logins must
    // give the password from pw. --no-sync here and fsync=off at start skip disk flushes for
    // speed.
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_dataDir, QStringLiteral("-U"), QString::fromLatin1(SuperUser),
              QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("--auth-local=trust"),
              QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C"), QStringLiteral("--no-sync")}))
        return false;
    if (!restart())
        return false;
    bool ok = false;
    const QString created = QStringLiteral("createdb");
    ok = run(m_bin + QLatin1Char('/') + created,
             {QStringLiteral("-h"), m_socketDir, QStringLiteral("-p"), QString::number(m_port),
              QStringLiteral("-U"), QString::fromLatin1(SuperUser), QString::fromLatin1(DatabaseName)});
    return ok;
}

bool PgServer::restart()
{
    // -k puts the server's Unix socket in the socket directory that psql and createdb reach with
    // -h, and listen_addresses keeps TCP on the loopback.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                                .arg(m_port)
                                .arg(m_socketDir);
    // -w makes pg_ctl wait until the server accepts connections, so m_running true means the
    // server is ready.
    m_running = run(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), m_dataDir, QStringLiteral("-o"), options, QStringLiteral("-l"),
                     m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("start")});
    return m_running;
}

bool PgServer::stop()
{
    // Fast mode ends open sessions instead of waiting for them; if pg_ctl fails, m_running stays
    // true.
    const bool stopped = run(m_bin + QStringLiteral("/pg_ctl"),
                             {QStringLiteral("-D"), m_dataDir, QStringLiteral("-m"), QStringLiteral("fast"),
                              QStringLiteral("-w"), QStringLiteral("stop")});
    if (stopped)
        m_running = false;
    return stopped;
}

QString PgServer::psql(const QString &sql, bool *ok) const
{
    // -X skips any psqlrc, -t and -A give bare unaligned rows, and ON_ERROR_STOP makes a failing
    // statement end psql with a nonzero code, which done checks.
    const QStringList command = asServerUser(
        m_bin + QStringLiteral("/psql"),
        {QStringLiteral("-h"), m_socketDir, QStringLiteral("-p"), QString::number(m_port), QStringLiteral("-U"),
         QString::fromLatin1(SuperUser), QStringLiteral("-d"), QString::fromLatin1(DatabaseName),
         QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-A"),
         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql});
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(command.first(), command.mid(1));
    const bool done = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
                      && process.exitCode() == 0;
    if (ok)
        *ok = done;
    if (!done) {
        m_error = QString::fromLocal8Bit(process.readAllStandardError());
        return QString();
    }
    // trimmed() drops the final newline, so a single-value query gives just that value.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
