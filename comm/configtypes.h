#ifndef CONFIGTYPES_H
#define CONFIGTYPES_H

#include <QString>
#include <QtGlobal>

// Settings of one serial line as config.xml gives them. Only the port name and
// the baud rate take effect; the other four are read and kept.
struct ST_SerialPortConfig
{
    QString portName;
    qint32 baud = 0;
    quint8 dataBits = 0;
    quint8 parity = 0;
    quint8 stopBit = 0;
    quint8 flowControl = 0;
};

// A database server entry of config.xml. A server is used when IP and name
// are given (see DatabaseLocation); userName and password are read and kept,
// the server's login comes from platform.ini.
struct ST_DataBaseConfig
{
    QString IP;
    quint16 port = 0;
    QString name;
    QString userName;
    QString password;
};

// One IP endpoint of config.xml.
struct ST_EndPoint
{
    QString IP;
    quint16 port = 0;
};

#endif // CONFIGTYPES_H
