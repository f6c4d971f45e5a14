#ifndef CDATABASEINTERFACE_H
#define CDATABASEINTERFACE_H

#include "data/databaseaccess.h"
#include "data/sqldialect.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class QSqlQuery;

class MySqlDataBase;
struct DatabaseLocation;

// The one way to the patient database: generic table operations in which a row
// is a map from column name to value. Reads: exec a SELECT, then getValuesSize,
// then (when above 0) getValues, before any other statement runs.
class CDatabaseInterface : public QObject
{
    Q_OBJECT
public:
    static const char *const DatabasePath; // "./DependFile/DBFile/Velmo.db"
    static const char *const DriverName;   // "QSQLITE"

    static CDatabaseInterface *getInstance();

    bool openDB(const QString &dbName, const QString &dbType);
    // Opens the database a location names: the local file, or a clinic's
    // PostgreSQL server with the login of platform.ini.
    bool open(const DatabaseLocation &location);
    // A clinic's server: ends the session and opens a new one.
    bool reconnect();
    bool isServer() const;
    // How the open database says what the two kinds of database say differently.
    SqlDialect dialect() const;
    // Why the last statement failed: the server could not be reached / the
    // key of the row written is already taken.
    bool lastFailureWasLinkLost() const;
    bool lastFailureWasDuplicateKey() const;
    bool exec(const QString &sql);
    // One statement with values bound, in order, to its "?" markers; read its
    // rows as after exec(sql).
    bool exec(const QString &sql, const QVariantList &values);
    // A long SELECT read row by row (see MySqlDataBase::readRows).
    bool readRows(const QString &sql, const QVariantList &values,
                  const std::function<void(const QSqlQuery &row)> &take);
    int getValuesSize();
    QList<QVariantMap> getValues(int start, int count);
    bool insertRowTable(const QString &table, const QVariantMap &values);
    bool updateRowTable(const QString &table, const QString &keyColumn, const QVariantMap &values);
    bool deleteRowTable(const QString &table, const QString &column, const QString &value);
    // Deletes the rows in which every column of keys holds its value (bound).
    bool deleteRowTable(const QString &table, const QVariantMap &keys);
    bool createTable(const QString &table, const QMap<QString, QString> &columns);
    QString getLastError() const;

    // Creates the tables and indices of the schema that the open database
    // lacks; existing tables and rows are never touched.
    bool ensureSchema();
    // Whether the open database can be read now, asked without waiting for a
    // lock that another program holds.
    DatabaseAccess probeAccess();

    // Groups several writes so that all of them or none take effect.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();

    // A value written between single quotes in a statement text: every single
    // quote doubled, so the value cannot end the quoted text.
    static QString quoted(const QString &value);

private:
    CDatabaseInterface();

    MySqlDataBase *m_database;
};

#endif // CDATABASEINTERFACE_H
