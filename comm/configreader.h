/*
 * Declares the settings holder: readConfigFile fills one field per recognised element, the private
 * static helpers parse each kind of element into its struct, and the public getters copy a field
 * out and say whether it is usable.
 */
#ifndef CONFIGREADER_H
#define CONFIGREADER_H

#include "comm/configtypes.h"

#include <QString>

class QXmlStreamReader;

// Holds the installation's communication settings read from
// "./DependFile/ConfigFile/config.xml". Read once at start-up; consumers ask
// the process-wide instance through the typed getters.
class ConfigReader
{
public:
    static const char *const ConfigFilePath;

    static ConfigReader *getInstance();

    // A separate reader with the defaults; the process uses getInstance().
    ConfigReader() = default;

    // Returns false, with the reason in lastError, when the file cannot be opened or is not
    // well-formed XML; a true return clears lastError.
    bool readConfigFile();
    QString lastError() const { return m_lastError; }

    int getCommunicateType() const;
    bool getSerialPortConfig(ST_SerialPortConfig &config) const;
    bool getSerialPortAConfig(ST_SerialPortConfig &config) const;
    bool getUdpServerAddress(quint16 &port, QString &IP) const;
    bool getUdpClientAddress(quint16 &port, QString &IP) const;
    bool getTcpAddress(quint16 &port, QString &IP) const;
    bool getUdpGameServerAddress(quint16 &port, QString &IP) const;
    bool getUdpGameClientAddress(quint16 &port, QString &IP) const;
    bool getDataBaseConfig(ST_DataBaseConfig &config) const;

private:
    void readElement(const QXmlStreamReader &reader);
    static void readSerialPort(const QXmlStreamReader &reader, ST_SerialPortConfig &config);
    static void readEndPoint(const QXmlStreamReader &reader, ST_EndPoint &endPoint);
    static void readDataBase(const QXmlStreamReader &reader, ST_DataBaseConfig &config);
    // Shared by the endpoint getters: fills the out-parameters and requires a nonzero port and a
    // non-empty IP.
    static bool validEndPoint(const ST_EndPoint &endPoint, quint16 &port, QString &IP);

    ST_EndPoint m_udpServer;
    ST_EndPoint m_udpClient;
    ST_EndPoint m_udpGameClient;
    ST_EndPoint m_udpGameServer;
    ST_EndPoint m_tcp;
    ST_SerialPortConfig m_serialPort;
    ST_SerialPortConfig m_serialPortA;
    ST_SerialPortConfig m_serialPortB;
    ST_DataBaseConfig m_dataBase;
    // Stays -1 until a communicateType element is read; a present but unparsable type gives 0.
    qint32 m_communicateType = -1;
    QString m_videoTips;
    QString m_lastError;
};

#endif // CONFIGREADER_H
