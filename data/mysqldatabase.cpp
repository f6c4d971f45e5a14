/*
 * Wraps one Qt SQL connection, either opened by driver and name or on a PostgreSQL server, and
 * runs the console's statements on it. It uses a shared query, a fresh query for each row read,
 * and, on the server, prepared inserts cached per session. Every statement goes through withLink,
 * which reconnects once and retries after a lost server link unless a transaction is open.
 * Failures pass through fail, which keeps both the QSqlError and its text. ensureSchema reads the
 * compiled-in SQL schema and adds missing tables, columns and indices in one transaction, and
 * schemaName maps lower-cased server names back to the schema's spelling.
 */
#include "data/mysqldatabase.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/databaselinkwatch.h"
#include "data/databaselocation.h"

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

// Read on every open: its Database/userName and Database/password keys give the login.
const char *const MySqlDataBase::SettingsPath = "./DependFile/conf/platform.ini";
const char *const MySqlDataBase::SchemaResource = ":/schema/velmo.sql";
const char *const MySqlDataBase::ServerConnectionName = "velmorant-server";

namespace {
// libpq's options: give up on an unreachable server within seconds instead of
// the system's minutes, and notice a silent peer by TCP keep-alive.
const char *const ServerOptions = "connect_timeout=3;tcp_user_timeout=5000;keepalives_idle=5;"
                                  "keepalives_interval=2;keepalives_count=2;application_name=Velmorant";
} // namespace

MySqlDataBase::MySqlDataBase(QWidget *parent)
    : QWidget(parent)
{
}

bool MySqlDataBase::openDB(const QString &dbName, const QString &dbType)
{
    // The dialect follows the driver name, and every server-or-local choice below is made from it.
    m_dialect = SqlDialect::forDriver(dbType);
    // An existing connection of this name is fetched without being opened (false), and its
    // database name is set only when it is first added.
    if (QSqlDatabase::contains(dbName)) {
        m_database = QSqlDatabase::database(dbName, false);
    } else {
        m_database = QSqlDatabase::addDatabase(dbType, dbName);
        m_database.setDatabaseName(dbName);
    }
    // The credentials are read again from the settings file on every open.
    applyCredentials();
    return openConnection();
}

bool MySqlDataBase::openServer(const DatabaseLocation &location)
{
    const QString name = QString::fromLatin1(ServerConnectionName);
    // A server connection always uses the PostgreSQL dialect, whatever driver the location names.
    m_dialect = SqlDialect(SqlDialect::Kind::PostgreSQL);
    m_database = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                               : QSqlDatabase::addDatabase(location.driver, name);
    m_database.setHostName(location.host);
    m_database.setPort(location.port);
    m_database.setDatabaseName(location.name);
    m_database.setConnectOptions(QString::fromLatin1(ServerOptions));
    // The file's permissions are tightened before the password is read from it.
    keepCredentialsPrivate();
    applyCredentials();
    // Opened anew: the location or the login may have changed.
    m_query = QSqlQuery();
    m_inserts.clear();
    m_database.close();
    // Cleared so that the next reconnect checks the schema again on this server.
    m_schemaReady = false;
    qCInfo(lcData).noquote() << "patient database on the server" << location.describe() << "as user"
                             << m_database.userName();
    return openConnection();
}

bool MySqlDataBase::openConnection()
{
    // The column cache, the cached inserts and the transaction flag belong to the previous session
    // and are dropped before opening.
    m_columns.clear();
    m_inserts.clear();
    m_inTransaction = false;
    // Opening an open connection again would close it under its other users.
    if (!m_database.isOpen() && !m_database.open()) {
        // On failure the shared query is left empty, detached from the connection.
        m_query = QSqlQuery();
        return fail(m_database.lastError());
    }
    m_query = QSqlQuery(m_database);
    qCDebug(lcData) << QSqlDatabase::connectionNames();
    return true;
}

bool MySqlDataBase::reconnect()
{
    // The shared query and cached inserts are released before the close, so that no query keeps
    // the old session.
    m_query = QSqlQuery();
    m_inserts.clear();
    m_database.close();
    if (!openConnection()) {
        qCWarning(lcData).noquote() << "the database server cannot be reached:" << m_lastError;
        noteLinkLost();
        return false;
    }
    qCInfo(lcData) << "a new session with the database server is open";
    // The schema is checked again only when it was never made ready on this connection, for
    // example after openServer cleared the flag.
    if (!m_schemaReady)
        ensureSchema();
    // The link is reported restored only after a successful reopen; the failure path above reports
    // the loss instead.
    DatabaseLinkWatch::getInstance()->reportRestored();
    return true;
}

void MySqlDataBase::noteLinkLost()
{
    // Only server links are watched; local failures never reach the link watch.
    if (m_dialect.isServer())
        DatabaseLinkWatch::getInstance()->reportLost();
}

template<typename Statement> bool MySqlDataBase::withLink(Statement statement)
{
    // If a statement fails outside a transaction with a lost-link error, the session is reopened
    // and the same lambda runs once more, and that result is final. Any other error returns false
    // at once.
    if (statement())
        return true;
    if (!m_dialect.isLinkLost(m_lastSqlError))
        return false;
    if (m_inTransaction) {
        // The transaction ended with its session: its earlier writes are gone,
        // so the caller must start over.
        qCWarning(lcData).noquote() << "the database server link dropped in a transaction:" << m_lastError;
        noteLinkLost();
        return false;
    }
    // Reconnecting overwrites both error fields, so the original lost-link error is saved and put
    // back if the reopen fails.
    const QSqlError lost = m_lastSqlError;
    const QString lostText = m_lastError;
    if (!reconnect()) {
        m_lastSqlError = lost;
        m_lastError = lostText;
        return false;
    }
    // A second failure here is not retried again.
    return statement();
}

// The file holds the server's password: only its owner may read it.
void MySqlDataBase::keepCredentialsPrivate()
{
    const QString path = QString::fromLatin1(SettingsPath);
    // These are the read and write bits for group and others; the file is left as it is when it is
    // missing or has none of them set.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    if (!QFile::exists(path) || !(permissions & others))
        return;
    // The execute bits of group and others are cleared along with them, so a file with mode 0664
    // becomes 0600 and one with 0775 becomes 0700.
    if (QFile::setPermissions(path, permissions & ~others & ~(QFileDevice::ExeGroup | QFileDevice::ExeOther)))
        qCWarning(lcData).noquote() << path << "could be read by other users; now only its owner can";
    else
        qCWarning(lcData).noquote() << path << "can be read by other users and cannot be made private";
}

void MySqlDataBase::applyCredentials()
{
    const QSettings settings(QString::fromLatin1(SettingsPath), QSettings::IniFormat);
    // A missing key gives an empty user name or password.
    m_database.setUserName(settings.value(QStringLiteral("Database/userName")).toString());
    m_database.setPassword(settings.value(QStringLiteral("Database/password")).toString());
}

QString MySqlDataBase::lastQuery() const
{
    // After a server insert its own cached query ran, not the shared one, so the insert's text is
    // reported.
    return m_lastInsert.isEmpty() ? m_query.lastQuery() : m_lastInsert;
}

bool MySqlDataBase::exec(const QString &sql)
{
    // Cleared so that lastQuery reports this statement and not an earlier insert.
    m_lastInsert.clear();
    // fail always returns false, so the lambda yields the statement's success and records the
    // error on failure.
    return withLink([&] { return m_query.exec(sql) || fail(m_query.lastError()); });
}

bool MySqlDataBase::exec(const QString &sql, const QVariantList &values)
{
    m_lastInsert.clear();
    return withLink([&] {
        if (!m_query.prepare(sql))
            return fail(m_query.lastError());
        for (const QVariant &value : values)
            m_query.addBindValue(value);
        return m_query.exec() || fail(m_query.lastError());
    });
}

bool MySqlDataBase::readRows(const QString &sql, const QVariantList &values,
                             const std::function<void(const QSqlQuery &row)> &take)
{
    m_lastInsert.clear();
    // Declared outside the lambda so that the rows of the successful try are read after withLink
    // returns.
    QSqlQuery query;
    if (!withLink([&] {
            // Made for each try: a new session's queries are its own.
            query = QSqlQuery(m_database);
            query.setForwardOnly(true);
            if (!query.prepare(sql))
                return fail(query.lastError());
            for (const QVariant &value : values)
                query.addBindValue(value);
            return query.exec() || fail(query.lastError());
        }))
        return false;
    // The query is forward-only, so each row is handed to take once, in order, and cannot be
    // revisited.
    while (query.next())
        take(query);
    // An error while fetching rows counts as a failure, even though the statement itself ran.
    return query.lastError().type() == QSqlError::NoError || fail(query.lastError());
}

int MySqlDataBase::getValuesSize()
{
    // Stays -1 when the shared query holds no select or its first row cannot be fetched.
    int size = -1;
    while (m_query.isSelect() && m_query.next()) {
        // Drivers that report a size give it directly. Otherwise the query jumps to the last row
        // and the count is its position plus one: at() of 9 gives 10. Either way the loop body
        // runs once.
        if (m_query.driver()->hasFeature(QSqlDriver::QuerySize)) {
            size = m_query.size();
            break;
        }
        m_query.last();
        size = m_query.at() + 1;
    }
    // The query is put back on its first row for getValues.
    m_query.first();
    return size;
}

QList<QVariantMap> MySqlDataBase::getValues(int start, int count)
{
    if (!m_query.isSelect())
        return {};
    // start is a zero-based row; seeking past the result fails with the error text below.
    if (!m_query.seek(start)) {
        m_lastError = QStringLiteral("gevalues error![The number of pages is out of the limit]");
        return {};
    }
    // The column names are the same in every row: read once.
    const QStringList names = columnNames();
    QList<QVariantMap> rows;
    for (;;) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), m_query.value(i));
        rows.append(row);
        if (!m_query.next())
            break;
        // A count of zero or less reads to the end. Otherwise exactly count rows are read: start 0
        // and count 3 give rows 0, 1 and 2.
        if (count > 0 && --count == 0)
            break;
    }
    return rows;
}

QStringList MySqlDataBase::columnNames() const
{
    const QSqlRecord record = m_query.record();
    QStringList names;
    names.reserve(record.count());
    // On the server, names are mapped to the schema's spelling so that row keys match those read
    // from a local file.
    const bool lowerCased = m_dialect.isServer();
    for (int i = 0; i < record.count(); ++i)
        names << (lowerCased ? schemaName(record.fieldName(i)) : record.fieldName(i));
    return names;
}

bool MySqlDataBase::insertRowTable(const QString &table, const QVariantMap &values)
{
    // The catalogue is read on the session itself: a lost session is noticed
    // (and replaced) by a cheap probe before the table is called missing.
    if (!hasTable(table) && (!probeCatalogue() || !hasTable(table))) {
        // A lost-link error from the probe stays the reported error instead of the missing-table
        // text.
        if (!lastFailureWasLinkLost())
            m_lastError = QStringLiteral("Not find %1 table").arg(table);
        return false;
    }
    // The columns come sorted, and the same list gives both the column order of the insert and the
    // bind positions.
    const QStringList columns = tableColumns(table);
    if (columns.isEmpty()) {
        m_lastError = QStringLiteral("Not find %1 table").arg(table);
        return false;
    }
    // One mark per column: three columns give "?,?,?" once the trailing comma is chopped.
    QString marks = QStringLiteral("?,").repeated(columns.size());
    marks.chop(1);
    const QString sql = QStringLiteral("insert into %1(").arg(table) + columns.join(QStringLiteral(", ")) +
                        QStringLiteral(")") + QStringLiteral(" values(") + marks + QStringLiteral(")");
    return withLink([&] {
        QSqlQuery &query = insertQuery(sql);
        // A cached server query whose last prepared text is this insert runs again without
        // preparing. A fresh query, or any local insert, is prepared first.
        const bool prepared = m_dialect.isServer() && query.lastQuery() == sql;
        if (!prepared && !query.prepare(sql))
            return fail(query.lastError());
        for (int i = 0; i < columns.size(); ++i)
            query.bindValue(i, values.value(columns.at(i))); // a missing entry binds NULL
        return query.exec() || fail(query.lastError());
    });
}

// On the server each prepared statement costs a round trip: the insert of a
// table is prepared once per session and run again with new values. The file
// prepares it anew on the one shared query.
QSqlQuery &MySqlDataBase::insertQuery(const QString &sql)
{
    // Locally the shared query is prepared anew, and lastQuery then reports its own text.
    if (!m_dialect.isServer()) {
        m_lastInsert.clear();
        return m_query;
    }
    m_lastInsert = sql;
    // operator[] creates an empty query the first time an insert text is seen.
    QSqlQuery &query = m_inserts[sql];
    // A query with no driver, or one tied to a different driver, is replaced by a new query on the
    // current connection.
    if (!query.driver() || query.driver() != m_database.driver())
        query = QSqlQuery(m_database);
    return query;
}

bool MySqlDataBase::probeCatalogue()
{
    // The dialect's catalogue statement runs through withLink, so a dropped server session is
    // replaced before the caller decides what is missing.
    return withLink([&] { return m_query.exec(m_dialect.catalogueProbe()) || fail(m_query.lastError()); });
}

QVariantMap MySqlDataBase::rowOf(const QSqlQuery &query)
{
    // The keys are the driver's field names as they are, with no schemaName mapping.
    const QSqlRecord record = query.record();
    QVariantMap row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

bool MySqlDataBase::hasTable(const QString &table) const
{
    // On the server, a cached column list counts as proof that the table exists and saves a
    // catalogue round trip. Names match case-insensitively there and exactly in a local file.
    return (m_dialect.isServer() && m_columns.contains(table))
           || m_database.tables().contains(table, m_dialect.isServer() ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QStringList MySqlDataBase::tableColumns(const QString &table)
{
    const auto cached = m_columns.constFind(table);
    if (cached != m_columns.constEnd())
        return *cached;
    // An unknown table gives an empty record and so an empty list, which is never cached.
    const QSqlRecord record = m_database.record(m_dialect.catalogName(table));
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << schemaName(record.fieldName(i));
    columns.sort();
    // On the server the catalogue is a round trip away; the schema does not
    // change while the console runs.
    if (!columns.isEmpty() && m_dialect.isServer())
        m_columns.insert(table, columns);
    return columns;
}

QString MySqlDataBase::schemaName(const QString &name)
{
    // Built once from the schema's statements: each identifier with a capital letter is stored
    // under its lower-cased form, so a schema word PatientID maps patientid back to PatientID. Any
    // unknown name is returned unchanged.
    static const QHash<QString, QString> names = [] {
        static const QRegularExpression identifier(QStringLiteral("\\b([A-Za-z_]\\w*)\\b"));
        QHash<QString, QString> found;
        for (const QString &statement : schemaStatements()) {
            auto words = identifier.globalMatch(statement);
            while (words.hasNext()) {
                const QString word = words.next().captured(1);
                // All-lower-case words need no entry; of two spellings that lower-case alike, the
                // later one wins.
                if (word != word.toLower())
                    found.insert(word.toLower(), word);
            }
        }
        return found;
    }();
    return names.value(name, name);
}

bool MySqlDataBase::updateRowTable(const QString &table, const QString &keyColumn, const QVariantMap &values)
{
    // Each value is written into the statement as a quoted literal, not bound.
    QStringList assignments;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        assignments
            << QStringLiteral("%1 = '%2'").arg(it.key(), CDatabaseInterface::quoted(it.value().toString()));
    QString sql = QStringLiteral("update %1 set ").arg(table) + assignments.join(QLatin1Char(','));
    if (!assignments.isEmpty())
        sql += QLatin1Char(' ');
    // The key's value is read from the same map; when the map lacks it, the condition compares
    // with an empty text.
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
    // An empty key map runs no statement at all.
    if (keys.isEmpty()) {
        m_lastError = QStringLiteral("No key to delete from %1").arg(table);
        return false;
    }
    QStringList conditions;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        conditions << QStringLiteral("%1 = ?").arg(it.key());
    // keys.values() follows the map's key order, the same order the conditions were built in, so
    // each ? gets its own column's value.
    return exec(QStringLiteral("delete from %1 where ").arg(table) + conditions.join(QStringLiteral(" and ")),
                keys.values());
}

bool MySqlDataBase::createTable(const QString &table, const QMap<QString, QString> &columns)
{
    // An existing table is refused here, even though the statement itself says "if not exists".
    if (hasTable(table)) {
        m_lastError = QStringLiteral("Exist table<%1>").arg(table);
        return false;
    }
    // Any stale cached column list under this name is dropped before the table is made.
    m_columns.remove(table);
    QStringList definitions;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        definitions << QStringLiteral("%1 %2").arg(it.key(), it.value());
    return exec(QStringLiteral("create table if not exists %1 (").arg(table) +
                definitions.join(QLatin1Char(',')) + QStringLiteral(")"));
}

bool MySqlDataBase::ensureSchema()
{
    // An unreadable or empty resource yields no statements and stops before a transaction is
    // begun.
    const QStringList statements = schemaStatements();
    if (statements.isEmpty()) {
        m_lastError = QStringLiteral("Schema %1 not readable").arg(QString::fromLatin1(SchemaResource));
        return false;
    }
    if (!beginTransaction())
        return false;
    // An empty lock statement means the dialect takes no lock.
    const QString lock = m_dialect.schemaLockStatement();
    if ((!lock.isEmpty() && !exec(lock)) || !createMissingTables(statements)) {
        // Saved because the rollback can overwrite m_lastError through fail.
        const QString error = m_lastError;
        rollbackTransaction();
        m_lastError = error;
        return false;
    }
    // The column caches are dropped because columns may just have been added.
    m_columns.clear();
    // m_schemaReady becomes true only when the commit succeeds.
    return m_schemaReady = commitTransaction();
}

DatabaseAccess MySqlDataBase::probeAccess()
{
    // On the server only the link is judged: a failed probe is Unreachable after a lost link and
    // Damaged otherwise.
    if (m_dialect.isServer()) {
        if (probeCatalogue())
            return DatabaseAccess::Ready;
        return lastFailureWasLinkLost() ? DatabaseAccess::Unreachable : DatabaseAccess::Damaged;
    }
    QSqlQuery query(m_database);
    const bool sqlite = m_database.driverName() == QLatin1String("QSQLITE");
    // A value of -1 means no previous timeout was read, so none is put back.
    int busyTimeout = -1;
    if (sqlite && query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next())
        busyTimeout = query.value(0).toInt();
    // A zero timeout makes a database held by another connection fail at once with a busy code
    // instead of waiting; the old value is restored at the end.
    if (busyTimeout >= 0)
        query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));

    DatabaseAccess access = DatabaseAccess::Ready;
    if (!query.exec(m_dialect.catalogueProbe())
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
    // Native code 5 or 6 gives Locked; any other code, or none, gives Damaged.
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        return DatabaseAccess::Locked;
    return DatabaseAccess::Damaged;
}

bool MySqlDataBase::createMissingTables(const QStringList &statements)
{
    // Read once, before any statement runs.
    const QStringList existing = m_database.tables();
    const QStringList indices = existingIndices();
    const Qt::CaseSensitivity tableCase = m_dialect.isServer() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QString &schemaStatement : statements) {
        // Each statement is put in the dialect's form before its table or index name is read.
        const QString statement = m_dialect.schemaStatement(schemaStatement);
        const QString table = createdTableName(statement);
        // A new table is created whole; an existing one only gets the columns it lacks.
        if (!table.isEmpty() && !existing.contains(table, tableCase)) {
            if (!exec(statement))
                return false;
            qCDebug(lcData).noquote() << "created table" << table;
        } else if (!table.isEmpty() && !addMissingColumns(table, statement)) {
            return false;
        }
        const QString index = createdIndexName(statement);
        // Index names compare case-insensitively, and an index that fails does not fail the
        // schema.
        if (!index.isEmpty() && !indices.contains(index, Qt::CaseInsensitive))
            createIndex(index, statement);
    }
    return true;
}

// A table made by an older console lacks the columns added since: they are
// added empty, so its rows read as before.
bool MySqlDataBase::addMissingColumns(const QString &table, const QString &statement)
{
    const QSqlRecord present = m_database.record(m_dialect.catalogName(table));
    for (const QPair<QString, QString> &column : declaredColumns(statement)) {
        // An empty record adds nothing. A column found in the schema's spelling or in lower case
        // is skipped.
        if (present.isEmpty() || present.contains(column.first) || present.contains(column.first.toLower()))
            continue;
        if (!exec(QStringLiteral("alter table %1 add column %2 %3").arg(table, column.first, column.second)))
            return false;
        qCInfo(lcData).noquote() << "added column" << column.first << "to" << table;
    }
    return true;
}

QList<QPair<QString, QString>> MySqlDataBase::declaredColumns(const QString &statement)
{
    QList<QPair<QString, QString>> columns;
    const int open = statement.indexOf(QLatin1Char('('));
    const int close = statement.lastIndexOf(QLatin1Char(')'));
    // The column list is the text between the first "(" and the last ")"; without both, no column
    // is declared.
    if (open < 0 || close < open)
        return columns;
    static const QRegularExpression definition(QStringLiteral("^(\\w+)\\s+(.+)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    // Each comma-separated part is a name and its definition: "age int default 0" gives ("age",
    // "int default 0").
    for (const QString &part : statement.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = definition.match(part.trimmed());
        // A key column is there since the table was made.
        if (match.hasMatch() && !match.captured(2).contains(QLatin1String("key"), Qt::CaseInsensitive))
            columns.append({match.captured(1), match.captured(2).simplified()});
    }
    return columns;
}

// An index only speeds the console up: one that an older table cannot take
// (a column it lacks) is left out, and the database is used without it. On the
// server a failed statement would end the transaction, so the index is tried
// under a savepoint there.
void MySqlDataBase::createIndex(const QString &index, const QString &statement)
{
    QSqlQuery query(m_database);
    // The savepoint is used only when it could be made; locally the statement runs directly.
    const bool savepoint = m_dialect.isServer() && query.exec(QStringLiteral("savepoint velmo_index"));
    const bool created = query.exec(statement);
    if (savepoint)
        QSqlQuery(m_database).exec(created ? QStringLiteral("release savepoint velmo_index")
                                           : QStringLiteral("rollback to savepoint velmo_index"));
    if (created)
        qCDebug(lcData).noquote() << "created index" << index;
    else
        qCWarning(lcData).noquote() << "index" << index << "left out:" << query.lastError().text();
}

QStringList MySqlDataBase::existingIndices() const
{
    QSqlQuery query(m_database);
    QStringList names;
    // When the catalogue query fails there are no names, so every index is tried and each failure
    // is logged.
    if (!query.exec(m_dialect.indexNamesQuery()))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList MySqlDataBase::schemaStatements()
{
    // The resource is registered once, on the first call, before it is read.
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
    // Line comments are removed before the text is split into statements at each ";".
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
    // "create table if not exists Patient (...)" gives Patient; any other statement gives an empty
    // text.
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
    // The begin goes through withLink; once the transaction is open, withLink no longer
    // reconnects.
    m_inTransaction = withLink([&] { return m_database.transaction() || fail(m_database.lastError()); });
    return m_inTransaction;
}

bool MySqlDataBase::commitTransaction()
{
    // A commit is never retried; a lost link is only reported.
    const bool committed = m_database.commit() || fail(m_database.lastError());
    if (!committed && lastFailureWasLinkLost())
        noteLinkLost();
    m_inTransaction = false;
    return committed;
}

bool MySqlDataBase::rollbackTransaction()
{
    // Cleared before the rollback, so the flag is false even when the rollback fails.
    m_inTransaction = false;
    return m_database.rollback() || fail(m_database.lastError());
}

// Always returns false, so callers can write "ok || fail(error)".
bool MySqlDataBase::fail(const QSqlError &error)
{
    m_lastSqlError = error;
    m_lastError = error.text();
    return false;
}
