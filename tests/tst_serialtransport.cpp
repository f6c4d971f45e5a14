#include "comm/configreader.h"
#include "comm/cserialportinterface.h"
#include "framehelpers.h"
#include "modalanswerer.h"
#include "ptypair.h"
#include "testinstalldir.h"
#include "trainersimprocess.h"

#include <QtTest>

#include <memory>

namespace {

using TestFrames::hasFrame;
const QByteArray HeartBeat = TestFrames::heartBeat();
const QByteArray Alive = TestFrames::alive();

QString uniqueLink(const TestInstallDir &dir, const char *name)
{
    // QSerialPort locks ports by their base name, so parallel tests need their own.
    return dir.filePath(QStringLiteral("tty%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid()));
}

void useSerialPort(const TestInstallDir &dir, const QString &portName)
{
    dir.writeConfig(QStringLiteral("<communicateType type=\"0\"/>"
                                   "<serialPort portName=\"%1\" baud=\"115200\"/>").arg(portName));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
}

} // namespace

class TestSerialTransport : public QObject
{
    Q_OBJECT
private slots:
    void heartbeatAnsweredBySimulator();
    void streamedFramesAndGarbage();
    void reconnectsAfterSimulatorUnplug();
    void reconnectsAfterCablePulled();
    void openFailureBoxes_data();
    void openFailureBoxes();
    void writesDroppedWhileClosed();
};

void TestSerialTransport::heartbeatAnsweredBySimulator()
{
    TestInstallDir dir;
    const QString link = uniqueLink(dir, "hb");
    TrainerSimProcess sim;
    QVERIFY(sim.start({"--pty", link, "--rate", "0"}));
    useSerialPort(dir, link);

    CSerialportInterface port;
    QVERIFY(port.isOpen());
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, Alive), 5000);
    QVERIFY(sim.waitForLog(QStringLiteral("RX AB 04 05 00 00 00 00 CD")));

    // The version query is answered with the simulator's version text.
    port.sendData(QByteArray::fromHex("AB040800000000CD"));
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, QByteArray::fromHex("BA0508") + "V1.0" + QByteArray::fromHex("00DC")), 5000);
}

void TestSerialTransport::streamedFramesAndGarbage()
{
    TestInstallDir dir;
    const QString link = uniqueLink(dir, "stream");
    TrainerSimProcess sim;
    QVERIFY(sim.start({"--pty", link, "--rate", "50"}));
    useSerialPort(dir, link);

    CSerialportInterface port;
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 10, 5000);
    for (const QList<QVariant> &args : frames) {
        const QByteArray frame = args.at(0).toByteArray();
        QCOMPARE(frame.size(), 36);
        QCOMPARE(quint8(frame.at(2)), quint8(0x00));
    }

    // Random bytes in the stream: a false head may swallow a few frames, then
    // the cutter finds its way back to whole frames.
    sim.command(QStringLiteral("garbage 500"));
    QVERIFY(sim.waitForLog(QStringLiteral("garbage")));
    frames.clear();
    for (int i = 0; i < 25 && !hasFrame(frames, Alive); ++i) {
        port.sendData(HeartBeat);
        QTest::qWait(200);
    }
    QVERIFY(hasFrame(frames, Alive));
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 20, 5000);
    for (const QList<QVariant> &args : frames) {
        const QByteArray frame = args.at(0).toByteArray();
        QCOMPARE(quint8(frame.at(0)), quint8(0xBA));
        QCOMPARE(quint8(frame.at(frame.size() - 1)), quint8(0xDC));
        QCOMPARE(frame.size(), quint8(frame.at(1)) + 4);
    }
}

void TestSerialTransport::reconnectsAfterSimulatorUnplug()
{
    TestInstallDir dir;
    const QString link = uniqueLink(dir, "unplug");
    TrainerSimProcess sim;
    QVERIFY(sim.start({"--pty", link, "--rate", "20"}));
    useSerialPort(dir, link);

    ModalAnswerer answerer;
    CSerialportInterface port;
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);
    QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 5000);

    sim.command(QStringLiteral("unplug"));
    QVERIFY(sim.waitForLog(QStringLiteral("EVENT unplugged")));
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(port.isReconnecting(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.count(QStringLiteral("串口打开失败")), 1, 5000);

    // Let a few silent retries pass, then plug the device in again.
    QTest::qWait(2500);
    QCOMPARE(answerer.seen().size(), 1);
    sim.command(QStringLiteral("replug"));
    QVERIFY(sim.waitForLog(QStringLiteral("EVENT replugged")));
    QTRY_VERIFY_WITH_TIMEOUT(!port.isReconnecting(), 5000);
    QVERIFY(port.isOpen());
    QCOMPARE(errors.last().at(0).toString(), QString());

    frames.clear();
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(hasFrame(frames, Alive), 5000);
    QCOMPARE(answerer.seen().size(), 1);
}

void TestSerialTransport::reconnectsAfterCablePulled()
{
    TestInstallDir dir;
    PtyPair cable(uniqueLink(dir, "cable"));
    QVERIFY(cable.isOpen());
    useSerialPort(dir, cable.linkPath());

    ModalAnswerer answerer;
    answerer.setDelay(1500); // the box stays up across reconnect ticks and further errors
    CSerialportInterface port;
    QVERIFY(port.isOpen());
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QSignalSpy frames(&port, &CCommunicationInterface::signalReadyRead);

    cable.write(QByteArray::fromHex("BA03010203"));
    cable.write(QByteArray::fromHex("04DC"));
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 1, 5000);

    // Pulling the cable must neither flood errors nor stack boxes.
    QTest::ignoreMessage(QtDebugMsg, "定时器开始运行");
    cable.unplug();
    port.sendData(HeartBeat);
    QTRY_VERIFY_WITH_TIMEOUT(port.isReconnecting(), 5000);
    QTest::qWait(3000);
    QVERIFY2(errors.size() < 20, qPrintable(QStringLiteral("%1 error signals").arg(errors.size())));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("串口打开失败"));
    QCOMPARE(answerer.seen().first().buttons, QMessageBox::StandardButtons(QMessageBox::Retry));

    QVERIFY(cable.replug());
    QTRY_VERIFY_WITH_TIMEOUT(!port.isReconnecting(), 5000);
    QCOMPARE(errors.last().at(0).toString(), QString());
    port.sendData(HeartBeat);
    QCOMPARE(cable.readAtLeast(HeartBeat.size(), 5000), HeartBeat);
    QCOMPARE(answerer.seen().size(), 1);
}

void TestSerialTransport::openFailureBoxes_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("errorText");

    QTest::newRow("no such device") << "missing-port" << "115200" << "串口打开失败" << "DeviceNotFoundError";
    QTest::newRow("empty port name") << "" << "115200" << "获取串口配置失败" << "";
    QTest::newRow("baud 0") << "missing-port" << "0" << "获取串口配置失败" << "";
}

void TestSerialTransport::openFailureBoxes()
{
    QFETCH(QString, portName);
    QFETCH(QString, baud);
    QFETCH(QString, boxText);
    QFETCH(QString, errorText);

    TestInstallDir dir;
    const QString path = portName.isEmpty() ? QString() : dir.filePath(portName);
    dir.writeConfig(QStringLiteral("<serialPort portName=\"%1\" baud=\"%2\"/>").arg(path, baud));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());

    ModalAnswerer answerer;
    CSerialportInterface port;
    QVERIFY(!port.isOpen());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, boxText);
    QCOMPARE(answerer.seen().first().title, QStringLiteral("警告"));
    QCOMPARE(answerer.seen().first().buttons, QMessageBox::StandardButtons(QMessageBox::Retry));

    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    QVERIFY(!port.initCommunication());
    QStringList texts;
    for (const QList<QVariant> &args : errors)
        texts << args.at(0).toString();
    if (!errorText.isEmpty())
        QVERIFY2(texts.contains(errorText), qPrintable(texts.join(',')));
    QCOMPARE(answerer.seen().size(), 2);
}

void TestSerialTransport::writesDroppedWhileClosed()
{
    TestInstallDir dir;
    dir.writeConfig(QStringLiteral("<serialPort portName=\"%1\" baud=\"9600\"/>").arg(dir.filePath("none")));
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
    ModalAnswerer answerer;
    CSerialportInterface port;
    QSignalSpy errors(&port, &CCommunicationInterface::signalDisplayError);
    port.sendData(HeartBeat);
    QTest::qWait(100);
    QVERIFY(errors.isEmpty());
    QVERIFY(!port.isReconnecting());
}

QTEST_MAIN(TestSerialTransport)
#include "tst_serialtransport.moc"
