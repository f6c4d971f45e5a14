#include "data/sqldialect.h"

#include <QRegularExpression>
#include <QSqlError>

SqlDialect SqlDialect::forDriver(const QString &driverName)
{
    return SqlDialect(driverName == QLatin1String(PostgreSQLDriver) ? Kind::PostgreSQL : Kind::SQLite);
}

QString SqlDialect::schemaStatement(const QString &statement) const
{
    if (m_kind == Kind::SQLite)
        return statement;
    static const QRegularExpression real(QStringLiteral("\\breal\\b"), QRegularExpression::CaseInsensitiveOption);
    return QString(statement).replace(real, QStringLiteral("double precision"));
}

QString SqlDialect::catalogName(const QString &table) const
{
    return m_kind == Kind::SQLite ? table : table.toLower();
}

QString SqlDialect::writeOrderColumn() const
{
    return m_kind == Kind::SQLite ? QStringLiteral("rowid") : QStringLiteral("ctid");
}

QString SqlDialect::indexNamesQuery() const
{
    if (m_kind == Kind::SQLite)
        return QStringLiteral("select name from sqlite_master where type = 'index'");
    return QStringLiteral("select indexname from pg_catalog.pg_indexes where schemaname = current_schema()");
}

QString SqlDialect::catalogueProbe() const
{
    if (m_kind == Kind::SQLite)
        return QStringLiteral("select count(*) from sqlite_master");
    return QStringLiteral("select count(*) from pg_catalog.pg_tables where schemaname = current_schema()");
}

QString SqlDialect::schemaLockStatement() const
{
    if (m_kind == Kind::SQLite)
        return QString();
    // Numbers of the console's own: each lock is held until its transaction ends.
    return QStringLiteral("select pg_advisory_xact_lock(7303231)");
}

QString SqlDialect::patientNumberLockStatement() const
{
    if (m_kind == Kind::SQLite)
        return QString();
    return QStringLiteral("select pg_advisory_xact_lock(7303232)");
}

// SQLite reports a constraint (19, or its extended codes for a primary key
// 1555 and a unique index 2067); PostgreSQL the state 23505.
bool SqlDialect::isDuplicateKey(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (m_kind == Kind::SQLite)
        return code == QLatin1String("19") || code == QLatin1String("1555") || code == QLatin1String("2067");
    return code == QLatin1String("23505");
}

// A lost session leaves no state of its own (the client notices the closed
// socket), or the server says why it ended it: class 08 (connection
// exceptions) and 57P01-57P03 (shut down, crashed, not yet accepting).
bool SqlDialect::isLinkLost(const QSqlError &error) const
{
    if (m_kind == Kind::SQLite || error.type() == QSqlError::NoError)
        return false;
    if (error.type() == QSqlError::ConnectionError)
        return true;
    const QString code = error.nativeErrorCode();
    return code.isEmpty() || code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
           || code == QLatin1String("57P02") || code == QLatin1String("57P03");
}
