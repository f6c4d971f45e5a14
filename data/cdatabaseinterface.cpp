/*
 * Holds the single process-wide database object and forwards each call to it behind a null check.
 * When the object is missing, each forwarder gives a neutral result: false, zero, an empty list or
 * dialect, Damaged access, or a fixed error message. Callers reach it through getInstance. open
 * chooses between a server connection and a file database by the location.
 */
#include "data/cdatabaseinterface.h"

#include "data/databaselocation.h"
#include "data/mysqldatabase.h"

// A relative path, so SQLite resolves it against the process's working directory.
const char *const CDatabaseInterface::DatabasePath = "./DependFile/DBFile/Velmo.db";
const char *const CDatabaseInterface::DriverName = "QSQLITE";

CDatabaseInterface *CDatabaseInterface::getInstance()
{
    // A function-local static is created once, on the first call, and the object is never deleted.
    static CDatabaseInterface *instance = new CDatabaseInterface;
    return instance;
}

// The connection lives as long as the process: neither object is ever deleted.
CDatabaseInterface::CDatabaseInterface()
    : m_database(new MySqlDataBase)
{
}

bool CDatabaseInterface::openDB(const QString &dbName, const QString &dbType)
{
    return m_database && m_database->openDB(dbName, dbType);
}

bool CDatabaseInterface::open(const DatabaseLocation &location)
{
    if (!m_database)
        return false;
    // A server location passes the whole location to openServer; otherwise only its file path and
    // driver are used.
    return location.isServer() ? m_database->openServer(location)
                               : m_database->openDB(location.filePath, location.driver);
}

bool CDatabaseInterface::reconnect()
{
    // Only a server connection is reconnected; a file database gives false without trying.
    return m_database && m_database->isServer() && m_database->reconnect();
}

bool CDatabaseInterface::isServer() const
{
    return m_database && m_database->isServer();
}

SqlDialect CDatabaseInterface::dialect() const
{
    return m_database ? m_database->dialect() : SqlDialect();
}

bool CDatabaseInterface::lastFailureWasLinkLost() const
{
    return m_database && m_database->lastFailureWasLinkLost();
}

bool CDatabaseInterface::lastFailureWasDuplicateKey() const
{
    return m_database && m_database->lastFailureWasDuplicateKey();
}

bool CDatabaseInterface::exec(const QString &sql)
{
    return m_database && m_database->exec(sql);
}

bool CDatabaseInterface::exec(const QString &sql, const QVariantList &values)
{
    return m_database && m_database->exec(sql, values);
}

bool CDatabaseInterface::readRows(const QString &sql, const QVariantList &values,
                                  const std::function<void(const QSqlQuery &row)> &take)
{
    return m_database && m_database->readRows(sql, values, take);
}

int CDatabaseInterface::getValuesSize()
{
    return m_database ? m_database->getValuesSize() : 0;
}

QList<QVariantMap> CDatabaseInterface::getValues(int start, int count)
{
    // start and count are passed through unchanged; with no object the result is empty.
    return m_database ? m_database->getValues(start, count) : QList<QVariantMap>();
}

bool CDatabaseInterface::insertRowTable(const QString &table, const QVariantMap &values)
{
    return m_database && m_database->insertRowTable(table, values);
}

bool CDatabaseInterface::updateRowTable(const QString &table, const QString &keyColumn,
                                        const QVariantMap &values)
{
    return m_database && m_database->updateRowTable(table, keyColumn, values);
}

bool CDatabaseInterface::deleteRowTable(const QString &table, const QString &column, const QString &value)
{
    // This overload matches one column against a string; the next takes a map of columns and
    // values.
    return m_database && m_database->deleteRowTable(table, column, value);
}

bool CDatabaseInterface::deleteRowTable(const QString &table, const QVariantMap &keys)
{
    return m_database && m_database->deleteRowTable(table, keys);
}

bool CDatabaseInterface::createTable(const QString &table, const QMap<QString, QString> &columns)
{
    return m_database && m_database->createTable(table, columns);
}

QString CDatabaseInterface::getLastError() const
{
    // With no object the message is a fixed text instead of a driver error.
    return m_database ? m_database->getLastError() : QStringLiteral("数据库未初始化");
}

bool CDatabaseInterface::ensureSchema()
{
    return m_database && m_database->ensureSchema();
}

DatabaseAccess CDatabaseInterface::probeAccess()
{
    // A missing object reports Damaged, so callers treat it like an unusable database.
    return m_database ? m_database->probeAccess() : DatabaseAccess::Damaged;
}

bool CDatabaseInterface::beginTransaction()
{
    // The transaction calls only forward; pairing begin with commit or rollback is left to the
    // caller.
    return m_database && m_database->beginTransaction();
}

bool CDatabaseInterface::commitTransaction()
{
    return m_database && m_database->commitTransaction();
}

bool CDatabaseInterface::rollbackTransaction()
{
    return m_database && m_database->rollbackTransaction();
}

QString CDatabaseInterface::quoted(const QString &value)
{
    // Doubles each single quote for use inside an SQL string literal: it's becomes it''s. No
    // surrounding quotes are added, and the argument stays unchanged because a copy is edited.
    return QString(value).replace(QLatin1Char('\''), QStringLiteral("''"));
}
