/*
 * Parses config.xml into the reader's per-section fields and hands them out again through getters
 * that also judge whether each setting is usable. readConfigFile walks the document once and
 * passes each start element to readElement, which routes it by name to a helper that updates only
 * the attributes present. The process shares one lazily created instance. The getters copy values
 * out; before readConfigFile has run they report the defaults.
 */
#include "comm/configreader.h"

#include "app/logcategories.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QXmlStreamReader>

#include <limits>

// A relative path, so it is resolved against the process's working directory.
const char *const ConfigReader::ConfigFilePath = "./DependFile/ConfigFile/config.xml";

namespace {

// Numbers are decimal. A value that does not parse, or that does not fit the
// field it fills (a selector or baud rate beyond 32 bits, a port beyond 65535,
// a byte beyond 255), gives 0 like any other bad value: it never wraps around
// into a different valid setting.
template <typename Field>
Field attributeNumber(const QXmlStreamReader &reader, const char *name, Field current)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    // A missing attribute keeps what the field held, so an element that names only some attributes
    // leaves the others as they were.
    if (!attributes.hasAttribute(QLatin1String(name)))
        return current;
    bool ok = false;
    // Base 10 only, so a hex value such as 0x10 fails to parse and the field becomes 0; a port of
    // 70000 is out of quint16's range and also gives 0.
    const qlonglong value = attributes.value(QLatin1String(name)).toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<Field>::min() || value > std::numeric_limits<Field>::max())
        return 0;
    return static_cast<Field>(value);
}

QString attributeText(const QXmlStreamReader &reader, const char *name, const QString &current)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    if (!attributes.hasAttribute(QLatin1String(name)))
        return current;
    return attributes.value(QLatin1String(name)).toString();
}

} // namespace

ConfigReader *ConfigReader::getInstance()
{
    // The mutex guards only the creation; the instance is never deleted, and its getters take no
    // lock.
    static QMutex mutex;
    static ConfigReader *instance = nullptr;
    QMutexLocker locker(&mutex);
    if (!instance)
        instance = new ConfigReader;
    return instance;
}

bool ConfigReader::readConfigFile()
{
    QFile file(QString::fromLatin1(ConfigFilePath));
    // On an open failure only m_lastError changes, so the fields keep their defaults or what an
    // earlier read set.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_lastError = QStringLiteral("配置文件打开失败");
        qCWarning(lcComm).noquote() << m_lastError;
        return false;
    }

    // Elements are recognised by name wherever they stand; a later occurrence
    // overwrites what an earlier one set.
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            readElement(reader);
    }
    file.close();

    // Elements before the parse error have already been applied, so a false return can leave the
    // fields partly updated.
    if (reader.hasError()) {
        m_lastError = QStringLiteral("错误信息：%1 行号：%2 列号：%3 字符移位：%4")
                          .arg(reader.errorString())
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber())
                          .arg(reader.characterOffset());
        qCWarning(lcComm).noquote() << m_lastError;
        return false;
    }
    m_lastError.clear();
    return true;
}

void ConfigReader::readElement(const QXmlStreamReader &reader)
{
    const QStringRef name = reader.name();
    // Unknown element names are ignored; a type attribute that is present but bad sets the type to
    // 0 rather than leaving it at -1.
    if (name == QLatin1String("communicateType"))
        m_communicateType = attributeNumber(reader, "type", m_communicateType);
    else if (name == QLatin1String("serialPort"))
        readSerialPort(reader, m_serialPort);
    else if (name == QLatin1String("serialPortA"))
        readSerialPort(reader, m_serialPortA);
    else if (name == QLatin1String("serialPortB"))
        readSerialPort(reader, m_serialPortB);
    else if (name == QLatin1String("udpServerAddress"))
        readEndPoint(reader, m_udpServer);
    else if (name == QLatin1String("udpClientAddress"))
        readEndPoint(reader, m_udpClient);
    else if (name == QLatin1String("udpGameServerAddress"))
        readEndPoint(reader, m_udpGameServer);
    else if (name == QLatin1String("udpGameClientAddress"))
        readEndPoint(reader, m_udpGameClient);
    else if (name == QLatin1String("tcpAddress"))
        readEndPoint(reader, m_tcp);
    else if (name == QLatin1String("dataBase"))
        readDataBase(reader, m_dataBase);
    else if (name == QLatin1String("videoTips"))
        m_videoTips = attributeText(reader, "videoPath", m_videoTips);
}

void ConfigReader::readSerialPort(const QXmlStreamReader &reader, ST_SerialPortConfig &config)
{
    config.portName = attributeText(reader, "portName", config.portName);
    config.baud = attributeNumber(reader, "baud", config.baud);
    config.dataBits = attributeNumber(reader, "dataBits", config.dataBits);
    config.parity = attributeNumber(reader, "parity", config.parity);
    config.stopBit = attributeNumber(reader, "stopBit", config.stopBit);
    config.flowControl = attributeNumber(reader, "flowControl", config.flowControl);
}

void ConfigReader::readEndPoint(const QXmlStreamReader &reader, ST_EndPoint &endPoint)
{
    endPoint.IP = attributeText(reader, "IP", endPoint.IP);
    endPoint.port = attributeNumber(reader, "port", endPoint.port);
}

void ConfigReader::readDataBase(const QXmlStreamReader &reader, ST_DataBaseConfig &config)
{
    config.IP = attributeText(reader, "IP", config.IP);
    config.port = attributeNumber(reader, "port", config.port);
    config.name = attributeText(reader, "name", config.name);
    config.userName = attributeText(reader, "userName", config.userName);
    config.password = attributeText(reader, "password", config.password);
}

bool ConfigReader::validEndPoint(const ST_EndPoint &endPoint, quint16 &port, QString &IP)
{
    // Copies the values out even when they are unusable; the result is true only with a nonzero
    // port and a non-empty IP, so a port that parsed badly to 0 makes the endpoint unusable.
    port = endPoint.port;
    IP = endPoint.IP;
    return port != 0 && !IP.isEmpty();
}

int ConfigReader::getCommunicateType() const
{
    return m_communicateType;
}

bool ConfigReader::getSerialPortConfig(ST_SerialPortConfig &config) const
{
    config = m_serialPort;
    // Usable only with a port name and a nonzero baud; the other four fields do not affect the
    // answer.
    return !config.portName.isEmpty() && config.baud != 0;
}

bool ConfigReader::getSerialPortAConfig(ST_SerialPortConfig &config) const
{
    config = m_serialPortA;
    return !config.portName.isEmpty() && config.baud != 0;
}

bool ConfigReader::getUdpServerAddress(quint16 &port, QString &IP) const
{
    return validEndPoint(m_udpServer, port, IP);
}

bool ConfigReader::getUdpClientAddress(quint16 &port, QString &IP) const
{
    return validEndPoint(m_udpClient, port, IP);
}

bool ConfigReader::getTcpAddress(quint16 &port, QString &IP) const
{
    return validEndPoint(m_tcp, port, IP);
}

bool ConfigReader::getUdpGameServerAddress(quint16 &port, QString &IP) const
{
    // Reports true whatever the configuration holds; the caller gets the stored endpoint, possibly
    // with an empty IP and port 0.
    validEndPoint(m_udpGameServer, port, IP);
    return true;
}

bool ConfigReader::getUdpGameClientAddress(quint16 &port, QString &IP) const
{
    validEndPoint(m_udpGameClient, port, IP);
    return true;
}

bool ConfigReader::getDataBaseConfig(ST_DataBaseConfig &config) const
{
    config = m_dataBase;
    // Only the IP is checked here; port and name may still be 0 or empty.
    return !config.IP.isEmpty();
}
