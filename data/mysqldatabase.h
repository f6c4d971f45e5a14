#ifndef MYSQLDATABASE_H
#define MYSQLDATABASE_H

#include "data/databaseaccess.h"
#include "data/sqldialect.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

struct DatabaseLocation;

// The connection to the patient database and the one query every statement
// runs on. A row is a map from column name to value; maps and column lists are
// walked in ascending name order. Failures leave their text in getLastError().
// A widget only so that it can live among the pages; it is never shown.
class MySqlDataBase : public QWidget
{
    Q_OBJECT
public:
    // Settings file with the connection's user name and password.
    static const char *const SettingsPath; // "./DependFile/conf/platform.ini"
    // Qt resource holding the CREATE TABLE statements of the five tables.
    static const char *const SchemaResource; // ":/schema/velmo.sql"

    explicit MySqlDataBase(QWidget *parent = nullptr);

    // The connection name of a clinic's server.
    static const char *const ServerConnectionName; // "velmorant-server"

    bool openDB(const QString &dbName, const QString &dbType);
    // Opens the PostgreSQL database a location names, with the login of
    // platform.ini; the connection waits at most a few seconds for the server.
    bool openServer(const DatabaseLocation &location);
    // Ends the server session and opens a new one; true when it is open. The
    // tables the database lacks are added once it is reached.
    bool reconnect();
    bool isServer() const { return m_dialect.isServer(); }
    const SqlDialect &dialect() const { return m_dialect; }
    // Whether the last failed statement failed because the server could not
    // be reached.
    bool lastFailureWasLinkLost() const { return m_dialect.isLinkLost(m_lastSqlError); }
    // Whether the last failed statement was refused for a key already taken.
    bool lastFailureWasDuplicateKey() const { return m_dialect.isDuplicateKey(m_lastSqlError); }
    bool exec(const QString &sql);
    // Runs one statement with values bound, in order, to its "?" markers; the
    // rows of a SELECT are then read as after exec(sql).
    bool exec(const QString &sql, const QVariantList &values);
    // Runs a SELECT with values bound and hands each row to take, its values
    // in the order the statement names the columns, as they are read: for
    // long results, which need neither counting nor a map per row.
    bool readRows(const QString &sql, const QVariantList &values,
                  const std::function<void(const QSqlQuery &row)> &take);
    int getValuesSize();
    QList<QVariantMap> getValues(int start, int count);
    bool insertRowTable(const QString &table, const QVariantMap &values);
    bool updateRowTable(const QString &table, const QString &keyColumn, const QVariantMap &values);
    bool deleteRowTable(const QString &table, const QString &column, const QString &value);
    // Deletes the rows in which every column of keys holds its value (bound,
    // columns in ascending name order). keys must not be empty.
    bool deleteRowTable(const QString &table, const QVariantMap &keys);
    bool createTable(const QString &table, const QMap<QString, QString> &columns);
    QString getLastError() const { return m_lastError; }

    bool ensureSchema();
    // Reads the database's catalogue and checks its pages without waiting for
    // a lock another program holds; the connection's lock wait is kept.
    DatabaseAccess probeAccess();
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();

    // Text of the statement run last on the shared query (prepared form for inserts).
    QString lastQuery() const;

    // The schema split into its statements, comments removed.
    static QStringList schemaStatements();
    // The statements of an SQL file (resource or file), comments removed.
    static QStringList fileStatements(const QString &path);
    // The current row of a query, by the names its result gives the columns.
    static QVariantMap rowOf(const QSqlQuery &query);
    // A column or table name as the schema writes it (PostgreSQL hands
    // unquoted names back in lower case); other names as given.
    static QString schemaName(const QString &name);

private:
    // Name of the table a "create table" statement creates; empty for other statements.
    static QString createdTableName(const QString &statement);
    // Name of the index a "create index" statement creates; empty for other statements.
    static QString createdIndexName(const QString &statement);

    // The table's columns in ascending name order, as the schema writes
    // them; read once per session. Empty when the table is missing.
    QStringList tableColumns(const QString &table);
    bool hasTable(const QString &table) const;
    // A cheap read of the catalogue on the console's session (a lost
    // session replaced as for every statement).
    bool probeCatalogue();
    QStringList columnNames() const;
    QSqlQuery &insertQuery(const QString &sql);
    void applyCredentials();
    static void keepCredentialsPrivate();
    bool openConnection();
    // Runs a statement; when its session was lost outside a transaction, a
    // new session is opened and the statement runs once more.
    template<typename Statement> bool withLink(Statement statement);
    void noteLinkLost();
    // Creates the tables and indices of the schema that the database lacks.
    bool createMissingTables(const QStringList &statements);
    bool addMissingColumns(const QString &table, const QString &statement);
    // The columns a "create table" statement declares: name and type.
    static QList<QPair<QString, QString>> declaredColumns(const QString &statement);
    void createIndex(const QString &index, const QString &statement);
    QStringList existingIndices() const;
    bool fail(const QSqlError &error);
    static DatabaseAccess accessAfter(const QSqlError &error);

    QSqlDatabase m_database;
    QSqlQuery m_query;
    QString m_lastError;
    QSqlError m_lastSqlError;
    SqlDialect m_dialect;
    QHash<QString, QStringList> m_columns;
    QHash<QString, QSqlQuery> m_inserts; // the server's prepared inserts, by statement
    QString m_lastInsert; // the server's insert run last, while no other statement ran since
    bool m_inTransaction = false;
    bool m_schemaReady = false;
};

#endif // MYSQLDATABASE_H
