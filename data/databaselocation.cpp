/*
 * Builds DatabaseLocation values. localFile gives the SQLite driver and the installation's file
 * path; fromConfig starts from that and switches to PostgreSQL only when the config file exists,
 * reads and names a non-empty database.
 */
#include "data/databaselocation.h"

#include "comm/configreader.h"
#include "data/cdatabaseinterface.h"
#include "data/sqldialect.h"

#include <QFile>

QString DatabaseLocation::describe() const
{
    if (!isServer())
        return filePath;
    // For example, name "patients", host h and port 5432 give "patients on h:5432".
    return QStringLiteral("%1 on %2:%3").arg(name, host).arg(port);
}

DatabaseLocation DatabaseLocation::localFile()
{
    DatabaseLocation location;
    location.driver = QString::fromLatin1(SqlDialect::SQLiteDriver);
    location.filePath = QString::fromLatin1(CDatabaseInterface::DatabasePath);
    return location;
}

DatabaseLocation DatabaseLocation::fromConfig()
{
    DatabaseLocation location = localFile();
    // Start-up reads the file again and tells what is wrong with it.
    if (!QFile::exists(QString::fromLatin1(ConfigReader::ConfigFilePath)))
        return location;
    ConfigReader reader;
    ST_DataBaseConfig server;
    // A read failure, or a dataBase element with a blank name, leaves the local file.
    if (!reader.readConfigFile() || !reader.getDataBaseConfig(server) || server.name.trimmed().isEmpty())
        return location;
    location.driver = QString::fromLatin1(SqlDialect::PostgreSQLDriver);
    location.host = server.IP.trimmed();
    // A port of 0 in the config means none was given, so 5432 is used.
    location.port = server.port != 0 ? server.port : DefaultServerPort;
    location.name = server.name.trimmed();
    return location;
}
