/*
 * Tests LogFile in two ways. In process, writing past the size limit must move the full file to a
 * ".1" backup, and each line must carry a millisecond timestamp, a level and a category. End to
 * end, the startup harness runs as a child process and receives datagrams on its UDP link from an
 * unexpected address. In every data row it must log the comm warning, and it must log the
 * real-time debug line only under the logging rules that the row sets.
 */
#include "app/logfile.h"
#include "testinstalldir.h"

#include <QProcess>
#include <QUdpSocket>
#include <QtTest>

class TestLogFile : public QObject
{
    Q_OBJECT
private slots:
    void staysWithinItsLimit();
    void realtimeLinesOnlyWhenSwitchedOn_data();
    void realtimeLinesOnlyWhenSwitchedOn();
};

namespace {

// Binding to port 0 makes the system pick an unused localhost port, which is read back before the
// socket closes.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

QString fileText(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty string, so polling it simply keeps waiting.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void TestLogFile::staysWithinItsLimit()
{
    TestInstallDir dir;
    const qint64 limit = 4096;
    LogFile log(dir.filePath(QStringLiteral("test.log")), limit);
    const QMessageLogContext context(nullptr, 0, nullptr, "velmorant.comm");
    for (int i = 0; i < 500; ++i)
        log.write(QtDebugMsg, context, QStringLiteral("line %1 串口重新打开失败").arg(i));

    const QFileInfo current(dir.filePath(QStringLiteral("test.log")));
    const QFileInfo previous(dir.filePath(QStringLiteral("test.log.1")));
    QVERIFY(previous.exists());
    // The backup must have reached the limit yet overshoot it by less than 200 bytes, about one
    // line, while the live file stays below the limit.
    QVERIFY(previous.size() >= limit && previous.size() < limit + 200);
    QVERIFY(current.size() < limit);

    QFile file(current.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.last().contains(QRegularExpression(
                 "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} debug velmorant.comm: line 499 串口重新打开失败$")),
             qPrintable(lines.last()));
}

void TestLogFile::realtimeLinesOnlyWhenSwitchedOn_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("realtimeLogged");

    QTest::newRow("default rules") << QString() << QString() << false;
    // qt.qpa.*=false also silences Qt's platform plugin debug output in the child.
    QTest::newRow("QT_LOGGING_RULES") << "QT_LOGGING_RULES" << "qt.qpa.*=false;velmorant.realtime.debug=true" << true;
    QTest::newRow("qtlogging.ini") << "QT_LOGGING_CONF" << "[Rules]\nvelmorant.realtime.debug=true\n" << true;
}

// The console on a UDP link receives datagrams from a stray sender: the comm
// warning always reaches the log file, the real-time line of each dropped
// datagram only when the logging rules switch it on.
void TestLogFile::realtimeLinesOnlyWhenSwitchedOn()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(bool, realtimeLogged);

    TestInstallDir dir;
    const quint16 serverPort = freeUdpPort();
    dir.writeConfig(QStringLiteral("<communicateType type=\"1\"/>"
                                   "<udpServerAddress IP=\"127.0.0.1\" port=\"%1\"/>"
                                   "<udpClientAddress IP=\"127.0.0.1\" port=\"%2\"/>")
                        .arg(serverPort)
                        .arg(freeUdpPort()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HARNESS_QUIT_MS"), QStringLiteral("60000"));
    // QT_LOGGING_CONF names a file, so the rules go into qtlogging.ini in the scratch directory
    // and the variable gets its path.
    if (variable == QLatin1String("QT_LOGGING_CONF")) {
        const QString ini = dir.filePath(QStringLiteral("qtlogging.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(value.toUtf8());
        file.close();
        env.insert(variable, ini);
    } else if (!variable.isEmpty()) {
        env.insert(variable, value);
    }

    QProcess console;
    console.setProcessEnvironment(env);
    // The child's standard error goes to the test's own, so its messages show in the test output.
    console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    console.start(QStringLiteral(STARTUP_HARNESS_PATH), QStringList());
    QVERIFY(console.waitForStarted());

    QUdpSocket stray;
    QVERIFY(stray.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QTimer sender;
    // Sending every 50 ms until the warning appears covers the time the console needs before it
    // listens on the port.
    connect(&sender, &QTimer::timeout, [&] {
        stray.writeDatagram(QByteArray::fromHex("AB0102000000000000"), QHostAddress::LocalHost, serverPort);
    });
    sender.start(50);
    const QString log = dir.filePath(QStringLiteral("Velmorant.log"));
    QTRY_VERIFY_WITH_TIMEOUT(fileText(log).contains(QLatin1String("velmorant.comm: dropped a datagram")), 20000);
    console.terminate();
    QVERIFY(console.waitForFinished(10000));

    // The log is read once more after the console has ended, so lines written late are included
    // too.
    const QString text = fileText(log);
    QVERIFY2(text.contains(QLatin1String("velmorant.comm: dropped a datagram from an unexpected sender \"127.0.0.2\"")),
             qPrintable(text));
    QCOMPARE(text.contains(QLatin1String("debug velmorant.realtime: dropped a datagram from \"127.0.0.2\"")),
             realtimeLogged);
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"
