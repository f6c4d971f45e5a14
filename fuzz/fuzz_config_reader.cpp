// Fuzzes the reading of the installation's config.xml: the input is written
// to ./DependFile/ConfigFile/config.xml in a temporary working directory and
// read with ConfigReader, as the console reads it at start-up.
#include "comm/configreader.h"
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <limits>

namespace {

// Every whole number written in the text (sign and leading zeros as the
// reader takes them). A number the reader yields must be one of them.
QSet<qlonglong> numbersIn(const QByteArray &text)
{
    // Scans digit runs left to right. A '-' just before a run makes it negative, and a run too
    // long for qlonglong is skipped rather than wrapped. For example, "a-12b007" yields -12 and 7.
    QSet<qlonglong> numbers;
    for (int i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        const bool negative = i > 0 && text[i - 1] == '-';
        qlonglong value = 0;
        bool fits = true;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Stops accumulating before value*10+9 could pass the maximum, but keeps consuming the
            // digits so the rest of the run is not read as a new number.
            if (value > (std::numeric_limits<qlonglong>::max() - 9) / 10)
                fits = false;
            else
                value = value * 10 + (text[i] - '0');
        }
        if (fits)
            numbers.insert(negative ? -value : value);
    }
    return numbers;
}

void checkNumber(qlonglong value, const QSet<qlonglong> &numbers, const QByteArray &text, const char *what)
{
    // Zero passes whether or not the text holds it; any other value must appear as a number in the
    // text.
    fuzz::check(value == 0 || numbers.contains(value), what, text);
}

void checkSerial(const ST_SerialPortConfig &c, bool valid, const QSet<qlonglong> &numbers, const QByteArray &text)
{
    // A serial config must count as valid exactly when it has a port name and a non-zero baud.
    fuzz::check(valid == (!c.portName.isEmpty() && c.baud != 0), "serial port validity", text);
    checkNumber(c.baud, numbers, text, "baud written in the file");
    checkNumber(c.dataBits, numbers, text, "data bits written in the file");
    checkNumber(c.parity, numbers, text, "parity written in the file");
    checkNumber(c.stopBit, numbers, text, "stop bits written in the file");
    checkNumber(c.flowControl, numbers, text, "flow control written in the file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceLogging();
    // Removed when the fuzzer exits normally.
    static QTemporaryDir workDir;
    if (!workDir.isValid() || !QDir(workDir.path()).mkpath("DependFile/ConfigFile")
        || !QDir::setCurrent(workDir.path()))
        fuzz::fail("no temporary working directory");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    {
        // The inner scope closes the file, flushing the input, before ConfigReader opens the same
        // path.
        QFile file(QString::fromLatin1(ConfigReader::ConfigFilePath));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            fuzz::fail("cannot write config.xml");
    }

    ConfigReader reader;
    const bool read = reader.readConfigFile();
    fuzz::check(read == reader.lastError().isEmpty(), "an error message exactly when reading failed", text);

    ConfigReader again;
    // A second reader on the same file must reach the same verdict, so no outcome may depend on an
    // earlier reader.
    fuzz::check(again.readConfigFile() == read, "reading is repeatable", text);
    if (!read)
        return 0;

    // Character references could write a number the text does not show.
    if (text.contains('&'))
        return 0;
    const QSet<qlonglong> numbers = numbersIn(text);
    const int type = reader.getCommunicateType();
    // -1 and 0 pass unwritten; any other communication type must be a number in the text.
    fuzz::check(type == -1 || type == 0 || numbers.contains(type), "communication type written in the file", text);

    ST_SerialPortConfig serial;
    checkSerial(serial, reader.getSerialPortConfig(serial), numbers, text);
    checkSerial(serial, reader.getSerialPortAConfig(serial), numbers, text);

    using Getter = bool (ConfigReader::*)(quint16 &, QString &) const;
    // Pointers to three const getters sharing one signature, so each endpoint gets the same
    // validity and port checks.
    for (Getter getter : {&ConfigReader::getUdpServerAddress, &ConfigReader::getUdpClientAddress,
                          &ConfigReader::getTcpAddress}) {
        quint16 port = 0;
        QString ip;
        const bool valid = (reader.*getter)(port, ip);
        fuzz::check(valid == (port != 0 && !ip.isEmpty()), "endpoint validity", text);
        checkNumber(port, numbers, text, "port written in the file");
    }
    // For the game endpoints only the port is checked; the getter's result is ignored.
    for (Getter getter : {&ConfigReader::getUdpGameServerAddress, &ConfigReader::getUdpGameClientAddress}) {
        quint16 port = 0;
        QString ip;
        (reader.*getter)(port, ip);
        checkNumber(port, numbers, text, "game port written in the file");
    }
    ST_DataBaseConfig dataBase;
    // The database config must count as read exactly when its IP is non-empty.
    fuzz::check(reader.getDataBaseConfig(dataBase) == !dataBase.IP.isEmpty(), "database validity", text);
    checkNumber(dataBase.port, numbers, text, "database port written in the file");
    return 0;
}
