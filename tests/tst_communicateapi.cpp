/*
 * Checks the communication API against a controller simulator that serves a pseudo-terminal. Each
 * test builds its own install directory and writes config.xml first. ConfigReader reads that file
 * before a CCommunicateAPI is built, so the API opens the link the file names. Outgoing frames are
 * checked against the simulator's log of whole frames it received. Replies are checked through the
 * API's decoding signals. The last cases cover a selector with no transport and a port that cannot
 * be opened, where trouble must arrive only as signals.
 */
#include "comm/ccommunicateapi.h"
#include "comm/ccommunicationinterface.h"
#include "comm/configreader.h"
#include "framehelpers.h"
#include "modalanswerer.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "trainingparams.h"

#include <QtTest>

#include <cstring>
#include <functional>

using TestFrames::hex;

namespace {

// The process id keeps the pseudo-terminal's name apart from that of any other test run going on
// at the same time.
QString linkPath(const TestInstallDir &dir)
{
    return dir.filePath(QStringLiteral("ttyApi-%1").arg(QCoreApplication::applicationPid()));
}

// Writes the elements into the install directory's config.xml and re-reads the shared
// ConfigReader. Call it after the simulator has started and before the CCommunicateAPI is built,
// so the API sees the new link settings.
void useConfig(const TestInstallDir &dir, const QString &elements)
{
    dir.writeConfig(elements);
    QVERIFY(ConfigReader::getInstance()->readConfigFile());
}

// Type 0 selects the serial link. Its port is the simulator's pseudo-terminal, at 115200 baud.
void useSerial(const TestInstallDir &dir, const QString &port)
{
    useConfig(dir, QStringLiteral("<communicateType type=\"0\"/><serialPort portName=\"%1\" baud=\"115200\"/>")
                       .arg(port));
}

// Copies the bytes over the struct exactly as they are. The hex must therefore hold
// sizeof(ST_BicycleParam) bytes, which is 13 in the rows below, and the assert checks this in
// debug builds.
ST_BicycleParam recordFromHex(const char *text)
{
    const QByteArray bytes = hex(text);
    ST_BicycleParam param;
    Q_ASSERT(bytes.size() == int(sizeof param));
    std::memcpy(&param, bytes.constData(), sizeof param);
    return param;
}

// Matches the simulator's log lines: upper-case hex with one space between bytes, as in "RX AB 04
// 05 ... CD".
QString spaced(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Fields of the real-time record, at their frame offsets.
int lowerSpeed(const QByteArray &frame) { return quint8(frame.at(5)); }
// A 16-bit little-endian value: byte 28 is the low byte, byte 29 the high one. For example, 2C 01
// reads as 300.
int lowerPower(const QByteArray &frame) { return quint8(frame.at(28)) | quint8(frame.at(29)) << 8; }

} // namespace

using Command = std::function<void(CCommunicateAPI &)>;
// Lets a data column hold a std::function, so each row can carry the API call it tests.
Q_DECLARE_METATYPE(Command)

class TestCommunicateApi : public QObject
{
    Q_OBJECT
private slots:
    void framesReachTheController_data();
    void framesReachTheController();
    void sendFrameFramesInPlace();
    void versionText_data();
    void versionText();
    void versionReplyFromController();
    void controllerFollowsCommands();
    void listenerWaitingInALoopKeepsTheLinkRead();
    void withoutTransportNothingHappens();
    void linkErrorsRelayed();
};

// Each row pairs one API call with the exact frame the controller must log. As
// sendFrameFramesInPlace shows, a frame is AB, a length byte, the payload, a 00 byte, and CD.
void TestCommunicateApi::framesReachTheController_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("heartbeat") << Command([](CCommunicateAPI &api) { api.sendHeartBeat(); })
                               << hex("AB 04 05 00 00 00 00 CD");
    QTest::newRow("resistance 7") << Command([](CCommunicateAPI &api) { api.sendControlCommand(SUB_RESISTANCE, 7); })
                                  << hex("AB 04 02 01 07 00 00 CD");
    QTest::newRow("version query") << Command([](CCommunicateAPI &api) { api.sendVersionQuery(); })
                                   << hex("AB 04 08 00 00 00 00 CD");
    // Length 0D covers command 01 and the record's first 12 bytes. The record's 13th byte (14
    // here, 78 in the next row) never goes onto the line.
    QTest::newRow("record without its training time")
        << Command([](CCommunicateAPI &api) {
               api.sendBicycleParam(recordFromHex("01 00 00 01 02 00 00 00 01 0A 05 00 14"));
           })
        << hex("AB 0D 01 01 00 00 01 02 00 00 00 01 0A 05 00 00 CD");
    QTest::newRow("reserved bytes travel as they are")
        << Command([](CCommunicateAPI &api) {
               api.sendBicycleParam(recordFromHex("02 03 0A 00 03 02 AA 55 00 37 14 01 78"));
           })
        << hex("AB 0D 01 02 03 0A 00 03 02 AA 55 00 37 14 01 00 CD");
    QTest::newRow("speed") << Command([](CCommunicateAPI &api) { api.sendControlCommand(SUB_SPEED, 55); })
                           << hex("AB 04 02 02 37 00 00 CD");
    // Both the sub-command and the value are cut to their low byte. 0x104 goes out as 04, and 300
    // = 0x12C goes out as 2C.
    QTest::newRow("values are cut to 8 bits")
        << Command([](CCommunicateAPI &api) { api.sendControlCommand(0x104, 300); }) << hex("AB 04 02 04 2C 00 00 CD");
    QTest::newRow("spasm resume reverse")
        << Command([](CCommunicateAPI &api) { api.sendControlCommand(SUB_SPASM_RESUME, 0); })
        << hex("AB 04 02 10 00 00 00 CD");
    QTest::newRow("height down") << Command([](CCommunicateAPI &api) { api.sendControlCommand(SUB_HEIGHT, 2); })
                                 << hex("AB 04 02 11 02 00 00 CD");
    QTest::newRow("upper-limb boarding")
        << Command([](CCommunicateAPI &api) { api.sendControlCommand(SUB_MACHINE_START, 2); })
        << hex("AB 04 02 12 02 00 00 CD");
}

// The simulator is started before useSerial, so its pseudo-terminal exists when the API opens the
// configured port.
void TestCommunicateApi::framesReachTheController()
{
    QFETCH(Command, command);
    QFETCH(QByteArray, frame);

    TestInstallDir dir;
    SimulatorProcess sim;
    QVERIFY(sim.start({"--pty", linkPath(dir), "--rate", "0"}));
    useSerial(dir, linkPath(dir));
    CCommunicateAPI api;
    QVERIFY(api.hasTransport());

    command(api);
    // The controller logs each whole frame it cut from the line.
    QVERIFY2(sim.waitForLog(QStringLiteral("RX ") + spaced(frame) + QLatin1Char('\n')), qPrintable(sim.log()));
    // RX-JUNK would mean bytes arrived that formed no whole frame.
    QVERIFY(!sim.log().contains(QLatin1String("RX-JUNK")));
}

// Type -1 means no link at all. sendFrame still wraps the buffer in place: the four payload bytes
// gain AB and length 04 in front, and 00 and CD behind.
void TestCommunicateApi::sendFrameFramesInPlace()
{
    TestInstallDir dir;
    useConfig(dir, QStringLiteral("<communicateType type=\"-1\"/>"));
    CCommunicateAPI api;
    QByteArray payload = hex("08 00 00 00");
    api.sendFrame(payload);
    QCOMPARE(payload, hex("AB 04 08 00 00 00 00 CD"));
}

// A reply is BA, a length that counts the command byte and the data, the data itself, then a check
// byte and DC. At most four data bytes become text, and the text stops at the first zero byte.
void TestCommunicateApi::versionText_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("text");

    QTest::newRow("four characters") << hex("BA 05 08 56 31 2E 30 00 DC") << "V1.0";
    QTest::newRow("ended by a zero byte") << hex("BA 05 08 56 31 00 00 00 DC") << "V1";
    QTest::newRow("no zero byte, at most four") << hex("BA 06 08 56 32 2E 31 37 00 DC") << "V2.1";
    QTest::newRow("UTF-8") << hex("BA 05 08 E4 B8 AD 00 00 DC") << QStringLiteral("中");
    QTest::newRow("short reply: check and tail are not text") << hex("BA 02 08 56 00 DC") << "V";
    QTest::newRow("no data") << hex("BA 01 08 00 DC") << "";
    QTest::newRow("truncated") << hex("BA 05 08") << "";
}

void TestCommunicateApi::versionText()
{
    QFETCH(QByteArray, frame);
    QTEST(CCommunicateAPI::versionText(frame), "text");
}

// The query goes out before the heartbeat. The test takes the first frame that comes back to be
// the version reply.
void TestCommunicateApi::versionReplyFromController()
{
    TestInstallDir dir;
    SimulatorProcess sim;
    QVERIFY(sim.start({"--pty", linkPath(dir), "--rate", "0", "--version", "V2"}));
    useSerial(dir, linkPath(dir));
    CCommunicateAPI api;
    QSignalSpy frames(&api, &CCommunicateAPI::signalReadyRead);
    QSignalSpy versions(&api, &CCommunicateAPI::signalVersionReceived);
    QSignalSpy alive(&api, &CCommunicateAPI::signalAliveReceived);
    QSignalSpy records(&api, &CCommunicateAPI::signalRealTimeRecord);
    api.sendVersionQuery();
    api.sendHeartBeat();
    QTRY_VERIFY_WITH_TIMEOUT(!versions.isEmpty() && !alive.isEmpty(), 5000);
    const QByteArray reply = frames.first().at(0).toByteArray();
    QCOMPARE(quint8(reply.at(2)), CMD_VERSION);
    QCOMPARE(CCommunicateAPI::versionText(reply), QStringLiteral("V2"));
    // Each frame is decoded once, into what it carries.
    QCOMPARE(versions.first().at(0).toString(), QStringLiteral("V2"));
    // The heartbeat's answer raises one alive signal. No real-time record may come out of either
    // reply.
    QCOMPARE(alive.size(), 1);
    QVERIFY(records.isEmpty());
}

void TestCommunicateApi::controllerFollowsCommands()
{
    TestInstallDir dir;
    SimulatorProcess sim;
    QVERIFY(sim.start({"--pty", linkPath(dir), "--rate", "50"}));
    useSerial(dir, linkPath(dir));
    CCommunicateAPI api;
    QByteArray last;
    // Only frames of at least 34 bytes whose command byte is at most RSP_REALTIME_ALT count as
    // real-time records. `api` is declared after `last`, so it is destroyed first, and its
    // connection with it.
    connect(&api, &CCommunicateAPI::signalReadyRead, this, [&last](const QByteArray &frame) {
        if (frame.size() >= 34 && quint8(frame.at(2)) <= RSP_REALTIME_ALT)
            last = frame;
    });

    // Passive lower-limb training at 12 r/min, resistance 2.
    ST_BicycleParam param = TestTrainings::passiveLowerLimb();
    param.controlState = E_CONTROL_START;
    param.trainResistance = 2;
    api.sendBicycleParam(param);
    QTRY_VERIFY_WITH_TIMEOUT(!last.isEmpty() && lowerSpeed(last) == 12, 10000);
    // The power is sampled only once the speed has settled at 12. The stronger resistance is then
    // compared against it.
    const int power = lowerPower(last);

    api.sendControlCommand(SUB_RESISTANCE, 10);
    QTRY_VERIFY_WITH_TIMEOUT(lowerPower(last) > power, 5000);

    param.controlState = E_CONTROL_STOP;
    api.sendBicycleParam(param);
    QTRY_COMPARE_WITH_TIMEOUT(lowerSpeed(last), 0, 10000);
}

// A listener that waits in an event loop of its own (as a modal dialog does)
// must not stop the link: frames reach listeners only after the transport's
// read handler has returned, and Qt gives a port whose handler still runs no
// further data.
void TestCommunicateApi::listenerWaitingInALoopKeepsTheLinkRead()
{
    TestInstallDir dir;
    SimulatorProcess sim;
    // At this rate, a wait of 2 seconds must still see more than 200 records arrive.
    QVERIFY(sim.start({"--pty", linkPath(dir), "--rate", "320"}));
    useSerial(dir, linkPath(dir));
    CCommunicateAPI api;
    int received = 0;
    int receivedWhileWaiting = -1;
    bool waited = false;
    // Only the first record waits in the nested loop; `waited` lets every later record return at
    // once. `receivedWhileWaiting` stays -1 until that loop has ended.
    connect(&api, &CCommunicateAPI::signalRealTimeRecord, this, [&](const RealTimeRecord &record) {
        QVERIFY(record.frameSize >= RealTimeRecord::TrainingFrameSize);
        ++received;
        if (waited)
            return;
        waited = true;
        const int before = received;
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        receivedWhileWaiting = received - before;
    });
    QTRY_VERIFY_WITH_TIMEOUT(receivedWhileWaiting >= 0, 10000);
    QVERIFY2(receivedWhileWaiting > 200, qPrintable(QString::number(receivedWhileWaiting)));
    const int after = received;
    // The link must go on delivering after the nested loop has returned as well.
    QTRY_VERIFY_WITH_TIMEOUT(received > after + 100, 5000);
}

// Type 3 has no transport. The warning is expected, and every call, including a reinit, must stay
// without effect: no frame within 100 ms.
void TestCommunicateApi::withoutTransportNothingHappens()
{
    TestInstallDir dir;
    useConfig(dir, QStringLiteral("<communicateType type=\"3\"/>"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no transport for communicateType 3"));
    CCommunicateAPI api;
    QVERIFY(!api.hasTransport());
    QSignalSpy frames(&api, &CCommunicateAPI::signalReadyRead);
    api.sendHeartBeat();
    api.sendBicycleParam(ST_BicycleParam());
    api.sendControlCommand(SUB_SPEED, 10);
    api.reinitCommunication();
    QTest::qWait(100);
    QVERIFY(frames.isEmpty());
}

// A port that will not open is told through the link's signals, never in a
// box that would hold the operator's taps; the link keeps looking for it.
void TestCommunicateApi::linkErrorsRelayed()
{
    // The port path names a file that does not exist in the fresh directory, so opening it fails.
    TestInstallDir dir;
    useSerial(dir, dir.filePath(QStringLiteral("no-such-port")));
    // ModalAnswerer records any modal dialog that comes up. seen() must stay empty.
    ModalAnswerer answerer;
    CCommunicateAPI api;
    QSignalSpy troubles(&api, &CCommunicateAPI::signalOpenTrouble);
    QSignalSpy changes(&api, &CCommunicateAPI::signalCommunicateChanged);
    api.reinitCommunication();
    QTRY_COMPARE_WITH_TIMEOUT(troubles.size(), 1, 5000);
    // Exactly one trouble report, of kind TroubleOpenFailed, even though the link keeps trying.
    QCOMPARE(troubles.first().at(0).toInt(), int(CCommunicationInterface::TroubleOpenFailed));
    QStringList texts;
    for (const QList<QVariant> &args : changes)
        texts << args.at(0).toString();
    QVERIFY2(texts.contains(QStringLiteral("DeviceNotFoundError")), qPrintable(texts.join(',')));
    // The API reports that the device was not found. It must not then also report writes to a port
    // that is not open.
    QVERIFY(!texts.contains(QStringLiteral("NotOpenError")));
    // The wait gives a late dialog time to appear before the checks below.
    QTest::qWait(500);
    QCOMPARE(answerer.seen().size(), 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// QTEST_MAIN builds a full application object here, which QApplication::activeModalWidget in
// linkErrorsRelayed relies on.
QTEST_MAIN(TestCommunicateApi)
#include "tst_communicateapi.moc"
