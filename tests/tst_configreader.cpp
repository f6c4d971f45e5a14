/*
 * Checks how ConfigReader parses config.xml, written by TestInstallDir into a fresh directory for
 * each row. The reader finds elements by their exact, case-sensitive name anywhere in the tree and
 * takes attributes in any order. A later element overrides only the attributes it gives. Numbers
 * that do not parse, or that do not fit their field, read as 0 instead of wrapping. Files that
 * cannot be parsed, and a missing file, fail with a message. Further cases cover what each getter
 * reports as valid, and how DatabaseLocation::fromConfig chooses between the SQLite file and a
 * PostgreSQL server.
 */
#include "comm/configreader.h"
#include "data/databaselocation.h"
#include "testinstalldir.h"

#include <QtTest>

class TestConfigReader : public QObject
{
    Q_OBJECT
private slots:
    void readsFile_data();
    void readsFile();
    void unreadableFile_data();
    void unreadableFile();
    void missingFile();
    void getterValidity_data();
    void getterValidity();
    void databaseLocation_data();
    void databaseLocation();
};

namespace {

struct Summary
{
    int type;
    QString serialName;
    int baud;
    int dataBits;
    int parity;
    int udpServerPort;
    QString udpServerIp;
    int tcpPort;
};

// Prints every setting, in the order type, serial port/baud/dataBits/parity/stopBit/flowControl,
// UDP server, TCP. One comparison then covers them all. The getters' return values are ignored
// here, so fields they report as invalid are still printed.
QString describe(const ConfigReader &reader)
{
    ST_SerialPortConfig serial;
    reader.getSerialPortConfig(serial);
    quint16 udpPort = 0, tcpPort = 0;
    QString udpIp, tcpIp;
    reader.getUdpServerAddress(udpPort, udpIp);
    reader.getTcpAddress(tcpPort, tcpIp);
    return QStringLiteral("type=%1 serial=%2/%3/%4/%5/%6/%7 udp=%8:%9 tcp=%10:%11")
        .arg(reader.getCommunicateType())
        .arg(serial.portName).arg(serial.baud).arg(serial.dataBits).arg(serial.parity)
        .arg(serial.stopBit).arg(serial.flowControl)
        .arg(udpIp).arg(udpPort).arg(tcpIp).arg(tcpPort);
}

} // namespace

void TestConfigReader::readsFile_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("expected");

    const QString full = QStringLiteral(
        "<communicateType type=\"0\"/>"
        "<serialPort portName=\"/dev/ttyS0\" baud=\"115200\" dataBits=\"8\" parity=\"0\" stopBit=\"1\" flowControl=\"0\"/>"
        "<udpServerAddress IP=\"127.0.0.1\" port=\"32000\"/><tcpAddress IP=\"10.0.0.1\" port=\"9\"/>");
    QTest::newRow("complete file") << full
        << "type=0 serial=/dev/ttyS0/115200/8/0/1/0 udp=127.0.0.1:32000 tcp=10.0.0.1:9";
    // Nesting, comments, processing instructions and text inside an element do not hide the
    // elements or change their values.
    QTest::newRow("attributes in another order, elements nested elsewhere") << QStringLiteral(
        "<links><serial><serialPort flowControl=\"0\" stopBit=\"1\" parity=\"0\" dataBits=\"8\" baud=\"115200\" portName=\"/dev/ttyS0\"/></serial>"
        "<net><tcpAddress port=\"9\" IP=\"10.0.0.1\"/><udpServerAddress port=\"32000\" IP=\"127.0.0.1\"/></net></links>"
        "<!-- a comment --><?pi data?><communicateType type=\"0\">text</communicateType>")
        << "type=0 serial=/dev/ttyS0/115200/8/0/1/0 udp=127.0.0.1:32000 tcp=10.0.0.1:9";
    // Without the attribute, the type keeps -1. An absent serialPort prints as an empty name
    // followed by five zeros.
    QTest::newRow("communicateType without type leaves -1")
        << QStringLiteral("<communicateType/>") << "type=-1 serial=/0/0/0/0/0 udp=:0 tcp=:0";
    // The second element gives name ttyS1 and parity 1. Baud 9600 and dataBits 7 stay from the
    // first, and stopBit and flowControl, given by neither, stay 0.
    QTest::newRow("second serialPort wins, missing attributes keep the first's") << QStringLiteral(
        "<serialPort portName=\"/dev/ttyS0\" baud=\"9600\" dataBits=\"7\" parity=\"2\"/>"
        "<serialPort portName=\"/dev/ttyS1\" parity=\"1\"/>")
        << "type=-1 serial=/dev/ttyS1/9600/7/1/0/0 udp=:0 tcp=:0";
    // A number that does not fit its field reads as 0, as one that does not
    // parse: it never wraps around into another valid setting.
    QTest::newRow("port 70000 does not fit 16 bits") << QStringLiteral("<udpServerAddress IP=\"127.0.0.1\" port=\"70000\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=127.0.0.1:0 tcp=:0";
    // Wrapping would turn 99999 into 99999 - 65536 = 34463. The port reads 0 instead.
    QTest::newRow("UDP port 99999 is not port 34463") << QStringLiteral("<udpServerAddress IP=\"127.0.0.1\" port=\"99999\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=127.0.0.1:0 tcp=:0";
    QTest::newRow("port 65536 is not port 0 wrapped") << QStringLiteral("<tcpAddress IP=\"h\" port=\"65536\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=:0 tcp=h:0";
    QTest::newRow("negative port") << QStringLiteral("<udpServerAddress IP=\"127.0.0.1\" port=\"-1\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=127.0.0.1:0 tcp=:0";
    QTest::newRow("ports 1 and 65535 are kept") << QStringLiteral(
        "<udpServerAddress IP=\"127.0.0.1\" port=\"1\"/><tcpAddress IP=\"h\" port=\"65535\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=127.0.0.1:1 tcp=h:65535";
    // 264 would wrap to 8, and 256 to 0. Parity -1 is below the byte range. Only flowControl 255
    // fits and is kept.
    QTest::newRow("bytes beyond 0..255 read as 0")
        << QStringLiteral("<serialPort portName=\"a\" baud=\"1\" dataBits=\"264\" parity=\"-1\" stopBit=\"256\" flowControl=\"255\"/>")
        << "type=-1 serial=a/1/0/0/0/255 udp=:0 tcp=:0";
    // An unparsable type reads 0, not the -1 that an absent type leaves. "0x10" and "8.5" are not
    // taken as integers.
    QTest::newRow("numbers that do not parse give 0") << QStringLiteral(
        "<communicateType type=\"serial\"/><serialPort portName=\"p\" baud=\"0x10\" dataBits=\"8.5\"/>")
        << "type=0 serial=p/0/0/0/0/0 udp=:0 tcp=:0";
    // The selector and the baud rate are 32-bit: their limits are kept, one
    // beyond them reads as 0.
    QTest::newRow("32-bit limits are kept") << QStringLiteral(
        "<serialPort portName=\"p\" baud=\"2147483647\" parity=\"-2147483648\"/>"
        "<communicateType type=\"-2147483648\"/><tcpAddress IP=\"h\" port=\"2147418113\"/>")
        << "type=-2147483648 serial=p/2147483647/0/0/0/0 udp=:0 tcp=h:0";
    QTest::newRow("type beyond 32 bits") << QStringLiteral("<communicateType type=\"99999999999\"/>")
        << "type=0 serial=/0/0/0/0/0 udp=:0 tcp=:0";
    // Cut to 32 bits, 4294967297 = 2^32 + 1 would become 1. It reads 0 instead.
    QTest::newRow("type 2^32 + 1 is not UDP") << QStringLiteral("<communicateType type=\"4294967297\"/>")
        << "type=0 serial=/0/0/0/0/0 udp=:0 tcp=:0";
    QTest::newRow("baud beyond 32 bits") << QStringLiteral("<serialPort portName=\"p\" baud=\"4294967297\"/>")
        << "type=-1 serial=p/0/0/0/0/0 udp=:0 tcp=:0";
    // 2147483648 is one above the largest signed 32-bit value, and the next row is one below the
    // smallest.
    QTest::newRow("baud just above the signed range") << QStringLiteral("<serialPort portName=\"p\" baud=\"2147483648\"/>")
        << "type=-1 serial=p/0/0/0/0/0 udp=:0 tcp=:0";
    QTest::newRow("baud just below the signed range") << QStringLiteral("<serialPort portName=\"p\" baud=\"-2147483649\"/>")
        << "type=-1 serial=p/0/0/0/0/0 udp=:0 tcp=:0";
    QTest::newRow("ports beyond 32 bits") << QStringLiteral(
        "<udpServerAddress IP=\"127.0.0.1\" port=\"4294967297\"/><tcpAddress IP=\"h\" port=\"-4294967295\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=127.0.0.1:0 tcp=h:0";
    QTest::newRow("port just above the signed range") << QStringLiteral("<udpServerAddress IP=\"127.0.0.1\" port=\"2147483649\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=127.0.0.1:0 tcp=:0";
    // Cut to 32 bits, these would give 8, 1 and 1. Each reads 0 instead.
    QTest::newRow("bytes beyond 32 bits") << QStringLiteral(
        "<serialPort portName=\"p\" baud=\"1\" dataBits=\"4294967304\" stopBit=\"8589934593\" flowControl=\"-4294967295\"/>")
        << "type=-1 serial=p/1/0/0/0/0 udp=:0 tcp=:0";
    QTest::newRow("thirty digits") << QStringLiteral(
        "<communicateType type=\"123456789012345678901234567890\"/><serialPort portName=\"p\" baud=\"123456789012345678901234567890\"/>")
        << "type=0 serial=p/0/0/0/0/0 udp=:0 tcp=:0";
    // Neither misspelled element is read, so every field keeps its default.
    QTest::newRow("names are case-sensitive")
        << QStringLiteral("<CommunicateType type=\"1\"/><serialport portName=\"x\" baud=\"1\"/>")
        << "type=-1 serial=/0/0/0/0/0 udp=:0 tcp=:0";
}

// A fresh ConfigReader for each row, so no value left over from another row can show through.
void TestConfigReader::readsFile()
{
    QFETCH(QString, elements);
    QFETCH(QString, expected);
    TestInstallDir dir;
    dir.writeConfig(elements);
    ConfigReader reader;
    QVERIFY(reader.readConfigFile());
    QCOMPARE(describe(reader), expected);
}

// Each message is a regular expression. ignoreMessage both silences the warning and makes the test
// fail if the warning never comes. The same expression must match lastError().
void TestConfigReader::unreadableFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QByteArray() << QStringLiteral("错误信息：");
    QTest::newRow("truncated, unclosed element")
        << QByteArray("<?xml version=\"1.0\"?>\n<config>\n  <communicateType type=\"1\"/>\n  <serialPort portName=\"a\"")
        << QStringLiteral("错误信息：.* 行号：4 列号：\\d+ 字符移位：\\d+");
    QTest::newRow("binary") << QByteArray("\x00\x01\xfe\xff\x89PNG\r\n\x1a\n", 12) << QStringLiteral("错误信息：");
    QTest::newRow("mismatched tags")
        << QByteArray("<config><communicateType type=\"1\"></config>") << QStringLiteral("错误信息：");
}

void TestConfigReader::unreadableFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestInstallDir dir;
    dir.writeConfigBytes(content);
    ConfigReader reader;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(message));
    QVERIFY(!reader.readConfigFile());
    QVERIFY(reader.lastError().contains(QRegularExpression(message)));
}

// With no file at all, reading fails and the type keeps its -1 default.
void TestConfigReader::missingFile()
{
    TestInstallDir dir;
    dir.removeFile(TestInstallDir::configPath());
    ConfigReader reader;
    QTest::ignoreMessage(QtWarningMsg, "配置文件打开失败");
    QVERIFY(!reader.readConfigFile());
    QCOMPARE(reader.getCommunicateType(), -1);
}

// Each column is whether that getter reports its settings as usable.
void TestConfigReader::getterValidity_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("serialA");
    QTest::addColumn<bool>("udpServer");
    QTest::addColumn<bool>("udpClient");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("database");

    QTest::newRow("nothing") << QString() << false << false << false << false << false << false;
    // The dataBase element counts as valid here with an IP and no name, unlike DatabaseLocation
    // below, which needs a name.
    QTest::newRow("all valid") << QStringLiteral(
        "<serialPort portName=\"a\" baud=\"9600\"/><serialPortA portName=\"b\" baud=\"115200\"/>"
        "<udpServerAddress IP=\"127.0.0.1\" port=\"1\"/><udpClientAddress IP=\"127.0.0.1\" port=\"2\"/>"
        "<tcpAddress IP=\"127.0.0.1\" port=\"3\"/><dataBase IP=\"h\" password=\"secret\"/>")
        << true << true << true << true << true << true;
    // Each item is invalid for one reason: baud 0, an empty port name, port 0, an empty IP, port
    // 65536, an empty database IP.
    QTest::newRow("baud 0, empty name, port 0, empty IP") << QStringLiteral(
        "<serialPort portName=\"a\" baud=\"0\"/><serialPortA portName=\"\" baud=\"115200\"/>"
        "<udpServerAddress IP=\"127.0.0.1\" port=\"0\"/><udpClientAddress IP=\"\" port=\"2\"/>"
        "<tcpAddress IP=\"127.0.0.1\" port=\"65536\"/><dataBase IP=\"\" port=\"5\"/>")
        << false << false << false << false << false << false;
    QTest::newRow("ports outside 1..65535") << QStringLiteral(
        "<udpServerAddress IP=\"127.0.0.1\" port=\"99999\"/><udpClientAddress IP=\"127.0.0.1\" port=\"-5\"/>"
        "<tcpAddress IP=\"127.0.0.1\" port=\"4294967297\"/>")
        << false << false << false << false << false << false;
    QTest::newRow("ports 1 and 65535") << QStringLiteral(
        "<udpServerAddress IP=\"127.0.0.1\" port=\"65535\"/><udpClientAddress IP=\"127.0.0.1\" port=\"1\"/>"
        "<tcpAddress IP=\"127.0.0.1\" port=\"65535\"/>")
        << false << false << true << true << true << false;
}

void TestConfigReader::getterValidity()
{
    QFETCH(QString, elements);
    TestInstallDir dir;
    dir.writeConfig(elements);
    ConfigReader reader;
    QVERIFY(reader.readConfigFile());

    // The same outputs are reused by every getter. Only the returned flags are checked.
    ST_SerialPortConfig serial;
    ST_DataBaseConfig database;
    quint16 port = 0;
    QString ip;
    QTEST(reader.getSerialPortConfig(serial), "serial");
    QTEST(reader.getSerialPortAConfig(serial), "serialA");
    QTEST(reader.getUdpServerAddress(port, ip), "udpServer");
    QTEST(reader.getUdpClientAddress(port, ip), "udpClient");
    QTEST(reader.getTcpAddress(port, ip), "tcp");
    QTEST(reader.getDataBaseConfig(database), "database");
    // The game endpoints are reported valid whatever they hold.
    QVERIFY(reader.getUdpGameServerAddress(port, ip));
    QVERIFY(reader.getUdpGameClientAddress(port, ip));
}

// An empty host means the patients live in the SQLite file, and then port and name are empty as
// well.
void TestConfigReader::databaseLocation_data()
{
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("name");

    QTest::newRow("no dataBase element: the file") << QString() << QString() << 0 << QString();
    QTest::newRow("as installed: the file") << QStringLiteral("<dataBase IP=\"\" port=\"0\" name=\"\" userName=\"\" password=\"\"/>")
                                            << QString() << 0 << QString();
    // An address left over from another program names no database of ours.
    QTest::newRow("IP without name: the file") << QStringLiteral("<dataBase IP=\"10.0.0.5\" port=\"3306\"/>")
                                               << QString() << 0 << QString();
    QTest::newRow("blank name: the file") << QStringLiteral("<dataBase IP=\"10.0.0.5\" name=\"  \"/>") << QString()
                                          << 0 << QString();
    // Port 0 gives 5432, PostgreSQL's default port.
    QTest::newRow("server, default port") << QStringLiteral("<dataBase IP=\"10.0.0.5\" port=\"0\" name=\"velmo\"/>")
                                          << QStringLiteral("10.0.0.5") << 5432 << QStringLiteral("velmo");
    // Spaces around the host are trimmed.
    QTest::newRow("server, own port") << QStringLiteral("<dataBase IP=\" db.clinic \" port=\"6543\" name=\"rehab\"/>")
                                      << QStringLiteral("db.clinic") << 6543 << QStringLiteral("rehab");
}

// config.xml's dataBase element decides where the patients live.
void TestConfigReader::databaseLocation()
{
    QFETCH(QString, elements);
    QFETCH(QString, host);
    TestInstallDir dir;
    dir.writeConfig(elements);
    const DatabaseLocation location = DatabaseLocation::fromConfig();
    // The server is chosen exactly when the row expects a host.
    QCOMPARE(location.isServer(), !host.isEmpty());
    QCOMPARE(location.host, host);
    QTEST(int(location.port), "port");
    QTEST(location.name, "name");
    // The Qt SQL driver follows the choice: QSQLITE for the file, QPSQL for the server.
    QCOMPARE(location.driver, QString::fromLatin1(host.isEmpty() ? "QSQLITE" : "QPSQL"));
    // The file path is relative, so it resolves against the current directory.
    if (!location.isServer())
        QCOMPARE(location.filePath, QStringLiteral("./DependFile/DBFile/Velmo.db"));
}

QTEST_GUILESS_MAIN(TestConfigReader)
#include "tst_configreader.moc"
