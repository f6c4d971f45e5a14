#ifndef DATABASELOCATION_H
#define DATABASELOCATION_H

#include <QString>
#include <QtGlobal>

// Where the patient database is: the installation's SQLite file, or a
// clinic's PostgreSQL server when config.xml's dataBase element names one
// (IP and name; port 5432 unless given). The server's user name and password
// come from platform.ini, never from here.
struct DatabaseLocation
{
    static constexpr quint16 DefaultServerPort = 5432;

    QString driver;
    QString filePath; // the SQLite file
    QString host;     // the server
    quint16 port = 0;
    QString name;

    bool isServer() const { return !host.isEmpty(); }
    // What the log and the service engineer are told: the file, or
    // "database on host:port" (never a user name or password).
    QString describe() const;

    static DatabaseLocation localFile();
    // The location the installation's config.xml names; the local file when
    // it names no server or cannot be read.
    static DatabaseLocation fromConfig();
};

#endif // DATABASELOCATION_H
