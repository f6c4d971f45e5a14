/*
 * Reads the table of stimulation boxes in one of two ways. Normally it runs the statement through
 * the shared database layer and turns every row into a record. When that layer works against a
 * server, it opens a named read-only SQLite connection of its own to the installation's database
 * file instead.
 */
#include "data/fesboxqueries.h"

#include "app/logcategories.h"
#include "data/cdatabaseinterface.h"
#include "data/mysqldatabase.h"
#include "data/sqldialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

const char *const FesBoxQueries::LocalConnectionName = "velmorant-local-boxes";

namespace {
const char *const BoxesStatement = "select * from  BLEDeviceMsg";
}

bool FesBoxQueries::readBoxes(QList<ST_BLEDeviceMsg> *boxes)
{
    // The list is emptied first, so every return of false leaves it empty.
    boxes->clear();
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    if (db->isServer())
        return readLocalBoxes(boxes);
    if (!db->exec(QString::fromLatin1(BoxesStatement)))
        return false;
    const int count = db->getValuesSize();
    // A count of zero, or -1 when the query gives no rows it can count, is an empty table and not
    // a failure.
    if (count <= 0)
        return true;
    const QList<QVariantMap> rows = db->getValues(0, count);
    for (const QVariantMap &row : rows)
        boxes->append(variantMapToBLEDeviceMsg(row));
    return true;
}

bool FesBoxQueries::readLocalBoxes(QList<ST_BLEDeviceMsg> *boxes)
{
    const QString name = QString::fromLatin1(LocalConnectionName);
    // The named connection is added on the first call only; later calls reuse it and apply the
    // file name and the read-only option again.
    QSqlDatabase local = QSqlDatabase::contains(name)
                             ? QSqlDatabase::database(name, false)
                             : QSqlDatabase::addDatabase(QString::fromLatin1(SqlDialect::SQLiteDriver), name);
    local.setDatabaseName(QString::fromLatin1(CDatabaseInterface::DatabasePath));
    local.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QSqlQuery query(local);
    // An already open connection is not opened again; the warning takes its text from the query
    // when the connection is open, and from the connection otherwise.
    if ((!local.isOpen() && !local.open()) || !query.exec(QString::fromLatin1(BoxesStatement))) {
        qCWarning(lcData).noquote() << "the stimulation boxes of this trainer cannot be read from"
                                    << CDatabaseInterface::DatabasePath << ":"
                                    << (local.isOpen() ? query.lastError() : local.lastError()).text();
        return false;
    }
    while (query.next())
        boxes->append(variantMapToBLEDeviceMsg(MySqlDataBase::rowOf(query)));
    return true;
}
