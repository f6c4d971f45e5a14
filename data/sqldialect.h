#ifndef SQLDIALECT_H
#define SQLDIALECT_H

#include <QString>

class QSqlError;

// Everything the console says differently to its two kinds of database: the
// installation's SQLite file and a clinic's PostgreSQL server. Every other
// statement is written once, in the SQL both understand.
class SqlDialect
{
public:
    enum class Kind { SQLite, PostgreSQL };

    static constexpr const char *SQLiteDriver = "QSQLITE";
    static constexpr const char *PostgreSQLDriver = "QPSQL";

    explicit SqlDialect(Kind kind = Kind::SQLite) : m_kind(kind) {}
    static SqlDialect forDriver(const QString &driverName);

    Kind kind() const { return m_kind; }
    bool isServer() const { return m_kind == Kind::PostgreSQL; }

    // A statement of the schema as this database takes it: PostgreSQL's
    // "real" has single precision, so lengths and resistances become double
    // precision there, as SQLite stores them.
    QString schemaStatement(const QString &statement) const;
    // A table's name as the database's catalogue keeps it: PostgreSQL folds
    // unquoted names to lower case.
    QString catalogName(const QString &table) const;
    // A column that orders a table's rows as they were written (ties of
    // equal start times): SQLite's rowid; PostgreSQL's row address, which
    // follows the writes of a table whose rows are never updated.
    QString writeOrderColumn() const;
    // The names of the indices the database has, one per row.
    QString indexNamesQuery() const;
    // A cheap read of the database's catalogue.
    QString catalogueProbe() const;
    // Run first in the transaction that adds missing tables, so that two
    // consoles starting together do not create the same table twice; empty
    // when the database itself serialises writers.
    QString schemaLockStatement() const;
    // Run first in the transaction that gives a new patient his number, so
    // that consoles sharing a server take numbers one after the other; empty
    // when the database itself serialises writers.
    QString patientNumberLockStatement() const;

    // A write refused because the row's key is already taken.
    bool isDuplicateKey(const QSqlError &error) const;
    // A statement that failed because the link to the server is gone (the
    // server stopped, restarted or ended the session), not because of the
    // statement itself.
    bool isLinkLost(const QSqlError &error) const;

private:
    Kind m_kind;
};

#endif // SQLDIALECT_H
