#include "data/mysqldatabase.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

// The schema is compiled into the static library; its initialiser must be
// referenced to be linked in, and from the global namespace.
static void registerSchemaResource()
{
    Q_INIT_RESOURCE(velmo_schema);
}

const char *const MySqlDataBase::SettingsPath = "./DependFile/conf/platform.ini";
const char *const MySqlDataBase::SchemaResource = ":/schema/velmo.sql";

MySqlDataBase::MySqlDataBase(QWidget *parent)
    : QWidget(parent)
{
}

bool MySqlDataBase::openDB(const QString &dbName, const QString &dbType)
{
    if (QSqlDatabase::contains(dbName)) {
        m_database = QSqlDatabase::database(dbName, false);
    } else {
        m_database = QSqlDatabase::addDatabase(dbType, dbName);
        m_database.setDatabaseName(dbName);
    }
    applyCredentials();
    // Opening an open connection again would close it under its other users.
    if (!m_database.isOpen() && !m_database.open())
        return fail(m_database.lastError());
    m_query = QSqlQuery(m_database);
    qCDebug(lcData) << QSqlDatabase::connectionNames();
    return true;
}

void MySqlDataBase::applyCredentials()
{
    const QSettings settings(QString::fromLatin1(SettingsPath), QSettings::IniFormat);
    m_database.setUserName(settings.value(QStringLiteral("Database/userName")).toString());
    m_database.setPassword(settings.value(QStringLiteral("Database/password")).toString());
}

bool MySqlDataBase::exec(const QString &sql)
{
    return m_query.exec(sql) || fail(m_query.lastError());
}

bool MySqlDataBase::exec(const QString &sql, const QVariantList &values)
{
    if (!m_query.prepare(sql))
        return fail(m_query.lastError());
    for (const QVariant &value : values)
        m_query.addBindValue(value);
    return m_query.exec() || fail(m_query.lastError());
}

int MySqlDataBase::getValuesSize()
{
    int size = -1;
    while (m_query.isSelect() && m_query.next()) {
        if (m_query.driver()->hasFeature(QSqlDriver::QuerySize)) {
            size = m_query.size();
            break;
        }
        m_query.last();
        size = m_query.at() + 1;
    }
    m_query.first();
    return size;
}

QList<QVariantMap> MySqlDataBase::getValues(int start, int count)
{
    if (!m_query.isSelect())
        return {};
    if (!m_query.seek(start)) {
        m_lastError = QStringLiteral("gevalues error![The number of pages is out of the limit]");
        return {};
    }
    QList<QVariantMap> rows;
    for (;;) {
        rows.append(currentRow());
        if (!m_query.next())
            break;
        if (count > 0 && --count == 0)
            break;
    }
    return rows;
}

QVariantMap MySqlDataBase::currentRow() const
{
    const QSqlRecord record = m_query.record();
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

bool MySqlDataBase::insertRowTable(const QString &table, const QVariantMap &values)
{
    if (!m_database.tables().contains(table)) {
        m_lastError = QStringLiteral("Not find %1 table").arg(table);
        return false;
    }
    const QStringList columns = getTableFields(table).keys();
    if (columns.isEmpty())
        return false;
    QString marks = QStringLiteral("?,").repeated(columns.size());
    marks.chop(1);
    const QString sql = QStringLiteral("insert into %1(").arg(table) + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(")") + QStringLiteral(" values(") + marks + QStringLiteral(")");
    if (!m_query.prepare(sql))
        return fail(m_query.lastError());
    for (const QString &column : columns)
        m_query.addBindValue(values.value(column)); // a missing entry binds NULL
    return m_query.exec() || fail(m_query.lastError());
}

QMap<QString, QString> MySqlDataBase::getTableFields(const QString &table)
{
    QSqlQuery query(m_database);
    if (!query.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table)) || !query.exec()) {
        fail(query.lastError());
        return {};
    }
    QMap<QString, QString> fields;
    while (query.next())
        fields.insert(query.value(1).toString(), query.value(2).toString());
    return fields;
}

bool MySqlDataBase::updateRowTable(const QString &table, const QString &keyColumn, const QVariantMap &values)
{
    QStringList assignments;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        assignments
            << QStringLiteral("%1 = '%2'").arg(it.key(), CDatabaseInterface::quoted(it.value().toString()));
    QString sql = QStringLiteral("update %1 set ").arg(table) + assignments.join(QLatin1Char(','));
    if (!assignments.isEmpty())
        sql += QLatin1Char(' ');
    sql += QStringLiteral("where %1 = '%2'")
               .arg(keyColumn, CDatabaseInterface::quoted(values.value(keyColumn).toString()));
    return exec(sql);
}

bool MySqlDataBase::deleteRowTable(const QString &table, const QString &column, const QString &value)
{
    return exec(QStringLiteral("delete from %1 where %2 = '%3'")
                    .arg(table, column, CDatabaseInterface::quoted(value)));
}

bool MySqlDataBase::deleteRowTable(const QString &table, const QVariantMap &keys)
{
    if (keys.isEmpty()) {
        m_lastError = QStringLiteral("No key to delete from %1").arg(table);
        return false;
    }
    QStringList conditions;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        conditions << QStringLiteral("%1 = ?").arg(it.key());
    return exec(QStringLiteral("delete from %1 where ").arg(table) + conditions.join(QStringLiteral(" and ")),
                keys.values());
}

bool MySqlDataBase::createTable(const QString &table, const QMap<QString, QString> &columns)
{
    if (m_database.tables().contains(table)) {
        m_lastError = QStringLiteral("Exist table<%1>").arg(table);
        return false;
    }
    QStringList definitions;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        definitions << QStringLiteral("%1 %2").arg(it.key(), it.value());
    return exec(QStringLiteral("create table if not exists %1 (").arg(table) +
                definitions.join(QLatin1Char(',')) + QStringLiteral(")"));
}

bool MySqlDataBase::ensureSchema()
{
    const QStringList statements = schemaStatements();
    if (statements.isEmpty()) {
        m_lastError = QStringLiteral("Schema %1 not readable").arg(QString::fromLatin1(SchemaResource));
        return false;
    }
    if (!beginTransaction())
        return false;
    if (!createMissingTables(statements)) {
        const QString error = m_lastError;
        rollbackTransaction();
        m_lastError = error;
        return false;
    }
    return commitTransaction();
}

DatabaseAccess MySqlDataBase::probeAccess()
{
    QSqlQuery query(m_database);
    const bool sqlite = m_database.driverName() == QLatin1String("QSQLITE");
    int busyTimeout = -1;
    if (sqlite && query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next())
        busyTimeout = query.value(0).toInt();
    if (busyTimeout >= 0)
        query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));

    DatabaseAccess access = DatabaseAccess::Ready;
    if (!query.exec(QStringLiteral("select count(*) from sqlite_master"))
        || (sqlite && !query.exec(QStringLiteral("PRAGMA quick_check(1)")))) {
        fail(query.lastError());
        access = accessAfter(query.lastError());
    } else if (sqlite && query.next() && query.value(0).toString() != QLatin1String("ok")) {
        m_lastError = query.value(0).toString();
        access = DatabaseAccess::Damaged;
    }
    if (busyTimeout >= 0)
        query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeout));
    return access;
}

// SQLite's result codes: 5 busy and 6 locked mean another connection holds
// the database; everything else keeps it from being read.
DatabaseAccess MySqlDataBase::accessAfter(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        return DatabaseAccess::Locked;
    return DatabaseAccess::Damaged;
}

bool MySqlDataBase::createMissingTables(const QStringList &statements)
{
    const QStringList existing = m_database.tables();
    const QStringList indices = existingIndices();
    for (const QString &statement : statements) {
        const QString table = createdTableName(statement);
        if (!table.isEmpty() && !existing.contains(table)) {
            if (!exec(statement))
                return false;
            qCDebug(lcData).noquote() << "created table" << table;
        }
        const QString index = createdIndexName(statement);
        if (!index.isEmpty() && !indices.contains(index, Qt::CaseInsensitive))
            createIndex(index, statement);
    }
    return true;
}

// An index only speeds the console up: one that an older table cannot take
// (a column it lacks) is left out, and the database is used without it.
void MySqlDataBase::createIndex(const QString &index, const QString &statement)
{
    QSqlQuery query(m_database);
    if (query.exec(statement))
        qCDebug(lcData).noquote() << "created index" << index;
    else
        qCWarning(lcData).noquote() << "index" << index << "left out:" << query.lastError().text();
}

QStringList MySqlDataBase::existingIndices() const
{
    QSqlQuery query(m_database);
    QStringList names;
    if (!query.exec(QStringLiteral("select name from sqlite_master where type = 'index'")))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList MySqlDataBase::schemaStatements()
{
    static const bool registered = (registerSchemaResource(), true);
    Q_UNUSED(registered)
    return fileStatements(QString::fromLatin1(SchemaResource));
}

QStringList MySqlDataBase::fileStatements(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    QStringList statements;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        if (!statement.isEmpty())
            statements << statement;
    }
    return statements;
}

QString MySqlDataBase::createdTableName(const QString &statement)
{
    static const QRegularExpression create(
        QStringLiteral("^create\\s+table\\s+(?:if\\s+not\\s+exists\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    return create.match(statement).captured(1);
}

QString MySqlDataBase::createdIndexName(const QString &statement)
{
    static const QRegularExpression create(
        QStringLiteral("^create\\s+(?:unique\\s+)?index\\s+(?:if\\s+not\\s+exists\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    return create.match(statement).captured(1);
}

bool MySqlDataBase::beginTransaction()
{
    return m_database.transaction() || fail(m_database.lastError());
}

bool MySqlDataBase::commitTransaction()
{
    return m_database.commit() || fail(m_database.lastError());
}

bool MySqlDataBase::rollbackTransaction()
{
    return m_database.rollback() || fail(m_database.lastError());
}

bool MySqlDataBase::fail(const QSqlError &error)
{
    m_lastError = error.text();
    return false;
}
