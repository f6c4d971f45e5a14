// Tests of trainer-sim, the controller simulator the console's transports are
// tried against: its controller model and frame cutter directly, and the built
// program as a black box over a pseudo-terminal, TCP and UDP.

#include "eventscript.h"
#include "rawdevice.h"
#include "hostframecutter.h"
#include "simlink.h"
#include "trainermodel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Upper bound for every wait on the simulator process, its sockets and its device.
constexpr int WaitMs = 10000;
// run() advances the model in ticks of this size, so durations are rounded up to a multiple of 50.
// For example, run(model, 120) ticks at t = 0, 50 and 100, which is 150 ms of model time.
constexpr int StepMs = 50;

// These frames follow the layout hostFrame builds: AB, length 04, four payload bytes, 00, CD.
// HeartBeat and VersionQuery differ only in the first payload byte, which the replies rows show
// selects the reply.
const QByteArray HeartBeat = QByteArray::fromHex("ab040500000000cd");
const QByteArray VersionQuery = QByteArray::fromHex("ab040800000000cd");
// replyFraming expects SimLink::streamFrame of payload 02000000 to equal these bytes. It is the
// same layout as a host frame but with BA and DC at the ends.
const QByteArray AliveFrame = QByteArray::fromHex("ba040200000000dc");

// The layout is AB, one length byte, the payload, then 00 and CD. A 4-byte payload 05000000 gives
// ab 04 05000000 00 cd. The length takes a single byte, so the payloads built here all stay far
// below 256 bytes.
QByteArray hostFrame(const QByteArray &payload)
{
    return char(0xAB) + (char(payload.size()) + payload) + QByteArray::fromHex("00cd");
}

// Starts from ParamSize zero bytes and sets state, part and mode at 0 to 2, direction at 8, speed
// at 9 and resistance at 10. It prefixes the CmdBicycleParam byte, so the model sees the command
// first and the record after it. Bytes not set stay zero, and writing index 10 needs ParamSize to
// be at least 11.
QByteArray paramFrame(int state, int part, int mode, int speed, int resistance = 5, int direction = 1)
{
    QByteArray record(TrainerModel::ParamSize, '\0');
    record[0] = char(state);
    record[1] = char(part);
    record[2] = char(mode);
    record[8] = char(direction);
    record[9] = char(speed);
    record[10] = char(resistance);
    return hostFrame(char(TrainerModel::CmdBicycleParam) + record);
}

// Four payload bytes: 02, the sub-command, its value and a zero. For example,
// controlFrame(SubResistance, 7) carries 02, SubResistance, 07, 00.
QByteArray controlFrame(int sub, int value)
{
    return hostFrame(QByteArray::fromHex("02") + char(sub) + char(value) + '\0');
}

// Used for rows that push a limit, such as six height steps from the start. A count of zero or
// less gives an empty list.
QByteArrayList repeated(const QByteArray &frame, int times)
{
    QByteArrayList frames;
    for (int i = 0; i < times; ++i)
        frames << frame;
    return frames;
}

void run(TrainerModel &model, int ms)
{
    for (int t = 0; t < ms; t += StepMs)
        model.tick(StepMs);
}

// The quint8 cast keeps bytes above 127 positive. Callers that need a signed value, such as the
// balance, cast back with qint8.
int recordByte(const TrainerModel &model, int index)
{
    return quint8(model.realtimeRecord().at(index));
}

// Little-endian: the byte at index is the low half and index + 1 the high half, so bytes 2C 01
// give 0x012C = 300.
int recordU16(const TrainerModel &model, int index)
{
    const QByteArray record = model.realtimeRecord();
    return quint8(record.at(index)) | (quint8(record.at(index + 1)) << 8);
}

// How far the crank turned forward, in degrees (-179..180).
int forwardTurn(int before, int after)
{
    // C++ % keeps the sign of the dividend, so 360 is added before the second modulo to land in
    // 0..359. With before 350 and after 10, (10 - 350) % 360 = -340, then +360 gives 20, a forward
    // turn of 20. With before 10 and after 350, the result is 340, which is over 180 and becomes
    // -20, a backward turn.
    const int turn = ((after - before) % 360 + 360) % 360;
    return turn > 180 ? turn - 360 : turn;
}

// Marks each piece F: for a frame or J: for junk, followed by its bytes in lowercase hex, which is
// the form the cutter rows list.
QStringList describe(const QVector<HostFrameCutter::Piece> &pieces)
{
    QStringList out;
    for (const HostFrameCutter::Piece &piece : pieces)
        out << (piece.isFrame ? QStringLiteral("F:") : QStringLiteral("J:")) + QString::fromLatin1(piece.bytes.toHex());
    return out;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    // True only when a single write takes every byte. A short write and an error (-1) both count
    // as failure.
    return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

// Reads device frames from fd until accept() takes one or the wait runs out.
bool readDeviceFrameUntil(int fd, const std::function<bool(const QByteArray &)> &accept)
{
    // The buffer lives across reads, so a frame split between two reads is joined before
    // takeFrames sees it.
    QByteArray buffer;
    QDeadlineTimer deadline(WaitMs);
    while (!deadline.hasExpired()) {
        pollfd ready{fd, POLLIN, 0};
        // Processing events here lets the simulator's stdout slot keep filling m_simOutput while
        // this loop blocks on the device.
        QCoreApplication::processEvents();
        // Each poll waits 100 ms. A timeout or an interrupted poll just loops, so the whole wait
        // ends within about WaitMs plus one poll.
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        char chunk[512];
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        // A count of zero or less means the device end closed or failed. That ends the wait at
        // once as a failure instead of spinning until the deadline.
        if (count <= 0)
            return false;
        buffer.append(chunk, int(count));
        // Each frame takeFrames returns for the BA and DC bytes is offered to accept in order. The
        // first frame accepted ends the wait, and frames after it from the same read are not
        // looked at.
        for (const QByteArray &frame : takeFrames(buffer, char(0xBA), char(0xDC))) {
            if (accept(frame))
                return true;
        }
    }
    return false;
}

bool waitForHangUp(int fd)
{
    pollfd state{fd, POLLIN, 0};
    // poll returns as soon as anything is ready, so POLLHUP must also be set in revents. A
    // readable byte arriving before the hang-up makes this false, which is why the unplug test
    // runs the simulator at --rate 0.
    return ::poll(&state, 1, WaitMs) > 0 && (state.revents & POLLHUP);
}

bool isRealtime(const QByteArray &frame)
{
    // With the stream layout (head, length, payload, 00, tail), 36 bytes means a 32-byte payload
    // whose first byte, at index 2, is the command. Record field Rec* therefore sits at frame
    // index 3 + Rec*, as the scripted-events test reads it.
    return frame.size() == 36 && frame.at(1) == char(32) && frame.at(2) == char(TrainerModel::RspRealtime);
}

} // namespace

// The first group drives TrainerModel and HostFrameCutter in-process with no timers beyond the
// script test. The last group starts the built trainer-sim through startSim and checks its frames
// and its stdout log. cleanup runs after every test function, so each end-to-end test begins with
// no process and an empty log.
class TestTrainerSim : public QObject
{
    Q_OBJECT

private slots:
    // Controller model
    void replies_data();
    void replies();
    void motion_data();
    void motion();
    void powerGrowsWithSpeedAndResistance();
    void heightAndBoarding_data();
    void heightAndBoarding();
    void distanceCountsRevolutions();
    void distanceCountsPerTraining_data();
    void distanceCountsPerTraining();
    void activePassiveSwitchesModeCode();
    void emergencyStopsMotorUntilNewStart();
    void spasmReversesAndHoldsUntilResume();

    // Framing and scripts
    void cutter_data();
    void cutter();
    void cutterEmitsSplitFrameOnLastByte();
    void replyFraming_data();
    void replyFraming();
    void scriptSkipsCommentsAndHoldsLinesDuringWait();

    // The program, end to end
    void ptyAnswersHeartbeatAndStreams();
    void ptyUnplugAndReplugRepointsLink();
    void tcpAnswersVersionAndLogsTx();
    void tcpSilentSuppressesReplies();
    void tcpScriptedEventsReachRecords();
    void udpAnswersHeartbeatWithDatagramFrame();

    // QtTest calls this after every test function, including ones that failed part way.
    void cleanup();

private:
    QString startSim(const QStringList &arguments);
    bool simSaid(const QString &text) const;
    void tellSim(const QByteArray &line);
    bool connectTcp(QTcpSocket &socket, const QString &ready);
    bool readTcpFrameUntil(QTcpSocket &socket, const std::function<bool(const QByteArray &)> &accept);

    // Replaced by each startSim call and cleared by cleanup between tests.
    std::unique_ptr<QProcess> m_sim;
    // Holds all stdout the simulator has written since it started. simSaid searches it as a whole,
    // so a line once written stays found until cleanup clears it.
    QByteArray m_simOutput;
};

// Each row sends one host frame to a fresh model with the given version text, and gives the
// payload the model must return; the payload is empty where it returns nothing. A version reply is
// 08 followed by exactly four version bytes, so shorter text is zero-padded and longer text is
// cut.
void TestTrainerSim::replies_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("heartbeat") << "V1.0" << HeartBeat << QByteArray::fromHex("02000000");
    QTest::newRow("short version is zero-padded") << "V1" << VersionQuery << QByteArray::fromHex("0856310000");
    QTest::newRow("four-character version") << "V1.0" << VersionQuery << QByteArray::fromHex("0856312e30");
    QTest::newRow("long version is cut to four bytes") << "V1.0.7" << VersionQuery << QByteArray::fromHex("0856312e30");
    QTest::newRow("parameter record has no reply") << "V1.0" << paramFrame(1, 1, 0, 10) << QByteArray();
    QTest::newRow("control command has no reply") << "V1.0" << controlFrame(TrainerModel::SubResistance, 7) << QByteArray();
    QTest::newRow("unknown command is ignored") << "V1.0" << QByteArray::fromHex("ab040700000000cd") << QByteArray();
    QTest::newRow("frame without payload is ignored") << "V1.0" << QByteArray::fromHex("ab0000cd") << QByteArray();
    QTest::newRow("short parameter record is ignored") << "V1.0" << hostFrame(QByteArray::fromHex("0101")) << QByteArray();
}

void TestTrainerSim::replies()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, reply);

    TrainerModel model;
    model.setVersion(version);
    // handleFrame returns the reply payload only, without head, length or tail. Comparing hex
    // strings makes a mismatch print readable bytes.
    QCOMPARE(model.handleFrame(frame).toHex(), reply.toHex());
}

// Columns are the part and mode codes as paramFrame places them, the state of the second record,
// the set speed, forced over-speed, and the allowed range of each limb's speed. The 23..27 ranges
// belong to rows whose names say the patient leads, so the set speed does not fix the value.
// Over-speed rows expect 120 even though the set speed is 10.
void TestTrainerSim::motion_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("overspeed");
    QTest::addColumn<int>("lowerMin");
    QTest::addColumn<int>("lowerMax");
    QTest::addColumn<int>("upperMin");
    QTest::addColumn<int>("upperMax");

    QTest::newRow("passive lower limb") << 1 << 0 << 1 << 10 << false << 10 << 10 << 0 << 0;
    QTest::newRow("passive horizontal upper limb") << 0 << 0 << 1 << 12 << false << 0 << 0 << 12 << 12;
    QTest::newRow("isokinetic vertical upper limb") << 3 << 3 << 1 << 30 << false << 0 << 0 << 30 << 30;
    QTest::newRow("both limbs passive") << 2 << 4 << 1 << 20 << false << 20 << 20 << 20 << 20;
    QTest::newRow("active follows the patient") << 1 << 1 << 1 << 10 << false << 23 << 27 << 0 << 0;
    QTest::newRow("assisted keeps the set speed above the patient") << 1 << 2 << 1 << 40 << false << 40 << 40 << 0 << 0;
    QTest::newRow("assisted lets a faster patient lead") << 1 << 2 << 1 << 5 << false << 23 << 27 << 0 << 0;
    QTest::newRow("continue after pause runs") << 1 << 0 << 3 << 15 << false << 15 << 15 << 0 << 0;
    QTest::newRow("pause brings speed to zero") << 1 << 0 << 2 << 10 << false << 0 << 0 << 0 << 0;
    QTest::newRow("stop brings speed to zero") << 2 << 4 << 0 << 10 << false << 0 << 0 << 0 << 0;
    QTest::newRow("over-speed on the lower limb") << 1 << 0 << 1 << 10 << true << 120 << 120 << 0 << 0;
    QTest::newRow("over-speed on both limbs") << 2 << 4 << 1 << 10 << true << 120 << 120 << 120 << 120;
}

// The motor first runs with a start record; the row's record then arrives.
void TestTrainerSim::motion()
{
    QFETCH(int, part);
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(int, speed);
    QFETCH(bool, overspeed);
    QFETCH(int, lowerMin);
    QFETCH(int, lowerMax);
    QFETCH(int, upperMin);
    QFETCH(int, upperMax);

    TrainerModel model;
    // Starting the motor first means the pause, stop and continue rows act on a crank that is
    // already turning, not on an idle one.
    model.handleFrame(paramFrame(TrainerModel::Started, part, mode, speed));
    run(model, 5000);
    model.handleFrame(paramFrame(state, part, mode, speed));
    // Over-speed is forced after the second record, so it applies during the final five seconds
    // that the row's ranges are read from.
    model.setOverspeed(overspeed);
    run(model, 5000);

    const int lower = recordByte(model, TrainerModel::RecLowerSpeed);
    const int upper = recordByte(model, TrainerModel::RecUpperSpeed);
    QVERIFY2(lower >= lowerMin && lower <= lowerMax, qPrintable(QString::number(lower)));
    QVERIFY2(upper >= upperMin && upper <= upperMax, qPrintable(QString::number(upper)));
    // The record length stays RecordSize whatever the mode or state.
    QCOMPARE(model.realtimeRecord().size(), TrainerModel::RecordSize);
}

// The heavier resistance arrives as a control command while the motor runs.
void TestTrainerSim::powerGrowsWithSpeedAndResistance()
{
    // Each speed gets its own model, started at resistance 5 and run for 3 s, so neither inherits
    // the other's motion. The faster model is then reused: a resistance control raised to 15 must
    // increase power while the lower speed stays at the set 20.
    auto runningAt = [](TrainerModel &model, int speed) {
        model.handleFrame(paramFrame(TrainerModel::Started, 1, 0, speed, 5));
        run(model, 3000);
        return recordU16(model, TrainerModel::RecLowerPower);
    };
    TrainerModel slowModel;
    TrainerModel model;
    const int slow = runningAt(slowModel, 10);
    const int fast = runningAt(model, 20);
    QVERIFY(slow > 0);
    QVERIFY(fast > slow);

    model.handleFrame(controlFrame(TrainerModel::SubResistance, 15));
    run(model, 1000);
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 20);
    QVERIFY(recordU16(model, TrainerModel::RecLowerPower) > fast);
}

// The rows show height begins at 5: one step up gives 6, and a refused step leaves 5. Six steps
// clamp at 10 or at 0. Eight ups then one down gives 9, because the ups past the top change
// nothing. Every frame in a row raises exactly one event, and the last event's text is compared.
void TestTrainerSim::heightAndBoarding_data()
{
    QTest::addColumn<bool>("emergency");
    QTest::addColumn<QByteArrayList>("frames");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("boarding");
    QTest::addColumn<QString>("event");

    const QByteArray up = controlFrame(TrainerModel::SubHeight, 1);
    const QByteArray down = controlFrame(TrainerModel::SubHeight, 2);
    const auto board = [](int value) { return controlFrame(TrainerModel::SubMachineStart, value); };
    const int none = TrainerModel::NoBoarding;

    QTest::newRow("up one step") << false << QByteArrayList{up} << 6 << none << "height up -> 6";
    QTest::newRow("down one step") << false << QByteArrayList{down} << 4 << none << "height down -> 4";
    QTest::newRow("up stops at the top") << false << repeated(up, 6) << 10 << none << "height at top";
    QTest::newRow("down stops at the bottom") << false << repeated(down, 6) << 0 << none << "height at bottom";
    QTest::newRow("down after the top") << false << repeated(up, 8) + QByteArrayList{down} << 9 << none
                                        << "height down -> 9";
    QTest::newRow("height refused in emergency") << true << QByteArrayList{up} << 5 << none
                                                 << "height up refused: emergency button pressed";
    QTest::newRow("unknown height value") << false << QByteArrayList{controlFrame(TrainerModel::SubHeight, 3)} << 5
                                          << none << "height value 3 ignored";
    QTest::newRow("lower-limb boarding") << false << QByteArrayList{board(1)} << 5
                                         << int(TrainerModel::LowerLimbBoarding)
                                         << "machine start lower-limb boarding";
    QTest::newRow("upper-limb boarding") << false << QByteArrayList{board(2)} << 5
                                         << int(TrainerModel::UpperLimbBoarding)
                                         << "machine start upper-limb boarding";
    QTest::newRow("cancel ends boarding") << false << QByteArrayList{board(1), board(0)} << 5 << none
                                          << "machine start cancel: boarding ended";
    QTest::newRow("unknown boarding value keeps the state")
        << false << QByteArrayList{board(2), board(9)} << 5 << int(TrainerModel::UpperLimbBoarding)
        << "machine start value 9 ignored";
}

void TestTrainerSim::heightAndBoarding()
{
    QFETCH(bool, emergency);
    QFETCH(QByteArrayList, frames);
    QFETCH(int, height);
    QFETCH(int, boarding);
    QFETCH(QString, event);

    TrainerModel model;
    QCOMPARE(model.height(), int(TrainerModel::HeightStart));
    // The emergency is set before the spy exists, so any event it raises is not counted against
    // frames.size().
    model.setEmergency(emergency);
    QSignalSpy events(&model, &TrainerModel::eventOccurred);
    for (const QByteArray &frame : frames)
        QVERIFY(model.handleFrame(frame).isEmpty());

    QCOMPARE(model.height(), height);
    QCOMPARE(int(model.boarding()), boarding);
    QCOMPARE(events.count(), frames.size());
    QCOMPARE(events.last().at(0).toString(), event);
}

void TestTrainerSim::distanceCountsRevolutions()
{
    TrainerModel model;
    model.handleFrame(paramFrame(TrainerModel::Started, 1, 0, 30));
    // At 30 r/min for 60 s the lower crank makes 30 revolutions; the check also allows one fewer.
    // Only the lower limb was set, so the upper distance must stay 0.
    run(model, 60000);

    const int lowerCount = recordU16(model, TrainerModel::RecLowerDistance);
    QVERIFY2(lowerCount >= 29 && lowerCount <= 30, qPrintable(QString::number(lowerCount)));
    QCOMPARE(recordU16(model, TrainerModel::RecUpperDistance), 0);
    // The balance byte is read as signed, so a negative value stays negative. It must come out
    // between 45 and 55 for this lower-limb training.
    const int balance = qint8(recordByte(model, TrainerModel::RecLowerBalance));
    QVERIFY2(balance >= 45 && balance <= 55, qPrintable(QString::number(balance)));
}

// Rows give the frames sent after the first training, the state of the next record, and whether
// the counts must restart. Counts start again from zero only when a stop came in between, even
// after a pause. A Started record after a pause alone keeps counting.
void TestTrainerSim::distanceCountsPerTraining_data()
{
    QTest::addColumn<QByteArrayList>("between");
    QTest::addColumn<int>("next");
    QTest::addColumn<bool>("fromZero");

    const QByteArray stop = paramFrame(TrainerModel::Stopped, 2, 4, 30);
    const QByteArray pause = paramFrame(TrainerModel::Paused, 2, 4, 30);
    QTest::newRow("start after stop begins at zero")
        << QByteArrayList{stop} << int(TrainerModel::Started) << true;
    QTest::newRow("continue after pause keeps the count")
        << QByteArrayList{pause} << int(TrainerModel::Continued) << false;
    QTest::newRow("start after pause keeps the count")
        << QByteArrayList{pause} << int(TrainerModel::Started) << false;
    QTest::newRow("start after pause and stop begins at zero")
        << QByteArrayList{pause, stop} << int(TrainerModel::Started) << true;
}

// Both limbs train at 30 r/min for 20 s (about ten revolutions each); the
// streamed records after the next command either begin a new training's
// counts or go on from the first one's.
void TestTrainerSim::distanceCountsPerTraining()
{
    QFETCH(QByteArrayList, between);
    QFETCH(int, next);
    QFETCH(bool, fromZero);

    // realtimePayload has one byte before the record fields, hence 1 + index. The pair is (upper,
    // lower) distance.
    const auto counts = [](const TrainerModel &model) {
        const QByteArray payload = model.realtimePayload();
        const auto u16 = [&](int index) {
            return quint8(payload.at(1 + index)) | (quint8(payload.at(2 + index)) << 8);
        };
        return QPair<int, int>(u16(TrainerModel::RecUpperDistance), u16(TrainerModel::RecLowerDistance));
    };

    TrainerModel model;
    model.handleFrame(paramFrame(TrainerModel::Started, 2, 4, 30));
    // 20 s at 30 r/min is about ten revolutions per limb, and at least 9 are required below.
    run(model, 20000);
    for (const QByteArray &frame : between)
        model.handleFrame(frame);
    run(model, 2000); // the cranks come to rest
    const QPair<int, int> held = counts(model);
    QVERIFY2(held.first >= 9 && held.second >= 9,
             qPrintable(QStringLiteral("%1 %2").arg(held.first).arg(held.second)));

    // The counts are compared straight after this record and before any tick. The reset or
    // carry-over must therefore happen inside handleFrame itself.
    model.handleFrame(paramFrame(next, 2, 4, 30));
    const QPair<int, int> expected = fromZero ? QPair<int, int>(0, 0) : held;
    QCOMPARE(counts(model), expected);
    run(model, 10000);
    const QPair<int, int> later = counts(model);
    // Another 10 s at 30 r/min adds about five revolutions, so at least 4 more are required.
    QVERIFY2(later.first >= expected.first + 4 && later.second >= expected.second + 4,
             qPrintable(QStringLiteral("%1 %2").arg(later.first).arg(later.second)));
}

// With mode 10 the record's mode byte reads 0 at first. It reads 1 once ModeSwitchMs has passed
// (the extra 1000 ms leaves margin), then 0 again after another ModeSwitchMs. A new start with
// mode 2 reports 2 and keeps it for two whole switch periods.
void TestTrainerSim::activePassiveSwitchesModeCode()
{
    TrainerModel model;
    model.handleFrame(paramFrame(TrainerModel::Started, 1, 10, 10));
    QCOMPARE(recordByte(model, TrainerModel::RecMode), 0);
    run(model, TrainerModel::ModeSwitchMs + 1000);
    QCOMPARE(recordByte(model, TrainerModel::RecMode), 1);
    run(model, TrainerModel::ModeSwitchMs);
    QCOMPARE(recordByte(model, TrainerModel::RecMode), 0);

    model.handleFrame(paramFrame(TrainerModel::Started, 1, 2, 10));
    run(model, 2 * TrainerModel::ModeSwitchMs);
    QCOMPARE(recordByte(model, TrainerModel::RecMode), 2);
}

void TestTrainerSim::emergencyStopsMotorUntilNewStart()
{
    TrainerModel model;
    model.handleFrame(paramFrame(TrainerModel::Started, 1, 0, 20));
    run(model, 2000);
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 20);

    // The effect is immediate, with no tick: the flag shows at once, the lower speed drops to 0
    // and the control state becomes Stopped.
    model.setEmergency(true);
    QCOMPARE(recordByte(model, TrainerModel::RecEmergency), 1);
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 0);
    QCOMPARE(model.controlState(), int(TrainerModel::Stopped));

    // A start record while the emergency is on leaves the state Stopped and the crank still.
    model.handleFrame(paramFrame(TrainerModel::Started, 1, 0, 20));
    run(model, 2000);
    QCOMPARE(model.controlState(), int(TrainerModel::Stopped));
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 0);

    // Releasing the emergency does not restart the motor. Only the next start record brings the
    // speed back to 20.
    model.setEmergency(false);
    run(model, 2000);
    QCOMPARE(recordByte(model, TrainerModel::RecEmergency), 0);
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 0);

    model.handleFrame(paramFrame(TrainerModel::Started, 1, 0, 20));
    run(model, 2000);
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 20);
}

void TestTrainerSim::spasmReversesAndHoldsUntilResume()
{
    TrainerModel model;
    // Direction 1 turns the crank forward. At 10 r/min a 100 ms tick moves it 6 degrees, well
    // inside the range forwardTurn can tell apart.
    model.handleFrame(paramFrame(TrainerModel::Started, 1, 0, 10, 5, 1));
    run(model, 2000);
    int angle = recordU16(model, TrainerModel::RecLowerAngle);
    model.tick(100);
    QVERIFY(forwardTurn(angle, recordU16(model, TrainerModel::RecLowerAngle)) > 0);

    // The spasm sets the flag and direction 0. For the next 3 s the crank holds its angle with
    // zero speed until the resume control.
    model.triggerSpasm();
    QCOMPARE(recordByte(model, TrainerModel::RecSpasm), 1);
    QCOMPARE(model.direction(), 0);
    angle = recordU16(model, TrainerModel::RecLowerAngle);
    run(model, 3000);
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 0);
    QCOMPARE(recordU16(model, TrainerModel::RecLowerAngle), angle);
    // The spasm is flagged in one record; the motor keeps waiting all the same.
    QCOMPARE(recordByte(model, TrainerModel::RecSpasm), 0);
    QVERIFY(model.spasmHeld());

    model.handleFrame(controlFrame(TrainerModel::SubSpasmResume, 0));
    QCOMPARE(recordByte(model, TrainerModel::RecSpasm), 0);
    run(model, 2000);
    QCOMPARE(recordByte(model, TrainerModel::RecLowerSpeed), 10);
    angle = recordU16(model, TrainerModel::RecLowerAngle);
    model.tick(100);
    // After resume the crank runs at the set 10 again, but the other way, so the turn comes out
    // negative.
    QVERIFY(forwardTurn(angle, recordU16(model, TrainerModel::RecLowerAngle)) < 0);
}

// Each row feeds its chunks in order to one cutter, then lists the pieces expected and how many
// bytes the cutter still holds. A lone AB after a whole frame stays pending (1 byte). A thousand
// bytes with no head come out as one junk piece with nothing kept. A head with length FF needs 1 +
// 1 + 255 + 2 = 259 bytes, so 202 bytes are not enough: nothing is emitted and all 202 stay
// pending.
void TestTrainerSim::cutter_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("pending");

    const QString beat = QStringLiteral("F:ab040500000000cd");
    QTest::newRow("one frame") << QByteArrayList{HeartBeat} << QStringList{beat} << 0;
    QTest::newRow("two frames back to back") << QByteArrayList{HeartBeat + VersionQuery}
                                             << QStringList{beat, "F:ab040800000000cd"} << 0;
    QTest::newRow("junk before a frame") << QByteArrayList{QByteArray::fromHex("0011") + HeartBeat}
                                         << QStringList{"J:0011", beat} << 0;
    // A byte-wise resync would find "AB 00 00 CD" inside the bad candidate.
    QTest::newRow("wrong tail discards the whole candidate")
        << QByteArrayList{QByteArray::fromHex("ab03ab0000cd55") + HeartBeat} << QStringList{"J:ab03ab0000cd55", beat}
        << 0;
    QTest::newRow("frame split in three") << QByteArrayList{HeartBeat.left(2), HeartBeat.mid(2, 3), HeartBeat.mid(5)}
                                          << QStringList{beat} << 0;
    QTest::newRow("incomplete frame waits") << QByteArrayList{QByteArray::fromHex("00") + HeartBeat + char(0xAB)}
                                            << QStringList{"J:00", beat} << 1;
    QTest::newRow("junk is not kept") << QByteArrayList{QByteArray(1000, char(0x55))}
                                      << QStringList{"J:" + QString(2000, QLatin1Char('5'))} << 0;
    QTest::newRow("longest candidate waits") << QByteArrayList{QByteArray::fromHex("abff") + QByteArray(200, '\0')}
                                             << QStringList{} << 202;
}

void TestTrainerSim::cutter()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, pieces);
    QFETCH(int, pending);

    HostFrameCutter cutter;
    QVector<HostFrameCutter::Piece> out;
    for (const QByteArray &chunk : chunks)
        out += cutter.feed(chunk);
    QCOMPARE(describe(out), pieces);
    QCOMPARE(cutter.pendingSize(), pending);
}

// The first seven single-byte feeds give nothing, and the eighth completes the frame.
void TestTrainerSim::cutterEmitsSplitFrameOnLastByte()
{
    HostFrameCutter cutter;
    for (int i = 0; i < HeartBeat.size() - 1; ++i)
        QVERIFY(cutter.feed(HeartBeat.mid(i, 1)).isEmpty());
    QCOMPARE(describe(cutter.feed(HeartBeat.right(1))), QStringList{"F:ab040500000000cd"});
}

void TestTrainerSim::replyFraming_data()
{
    QTest::addColumn<bool>("datagram");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");

    // Stream framing is BA, length, payload, 00, DC; a 5-byte version payload gives 9 bytes.
    QTest::newRow("alive over serial and TCP") << false << QByteArray::fromHex("02000000") << AliveFrame;
    QTest::newRow("version over serial and TCP") << false << QByteArray::fromHex("0856310000")
                                                  << QByteArray::fromHex("ba05085631000000dc");
    // The console takes the first L + 8 bytes and wants zeros at L + 6 and L + 7.
    QTest::newRow("alive as a datagram") << true << QByteArray::fromHex("02000000")
                                         << QByteArray::fromHex("ab040200000000cd00000000");
}

void TestTrainerSim::replyFraming()
{
    QFETCH(bool, datagram);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);

    const QByteArray made = datagram ? SimLink::datagramFrame(payload) : SimLink::streamFrame(payload);
    QCOMPARE(made.toHex(' '), frame.toHex(' '));
}

// appendLines runs lines up to the wait. Comment lines and blank lines are skipped, and a trailing
// comment and surrounding spaces are dropped. The command word comes out lowercased with the rest
// as arguments. The wait then holds spasm and any line appended later, so rate 5 emits nothing
// yet. After about 200 ms both follow in order, and the signal's third value carries the line as
// written.
void TestTrainerSim::scriptSkipsCommentsAndHoldsLinesDuringWait()
{
    EventScript script;
    QSignalSpy commands(&script, &EventScript::commandReady);
    script.appendLines({"# opening comment", "", "  Emergency on   # press it", "wait 200", "spasm"});
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).toString(), QStringLiteral("emergency"));
    QCOMPARE(commands.at(0).at(1).toStringList(), QStringList{"on"});
    QVERIFY(script.isWaiting());

    script.appendLine("rate 5");
    QCOMPARE(commands.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(commands.count(), 3, WaitMs);
    QCOMPARE(commands.at(1).at(0).toString(), QStringLiteral("spasm"));
    QCOMPARE(commands.at(2).at(2).toString(), QStringLiteral("rate 5"));
}

void TestTrainerSim::ptyAnswersHeartbeatAndStreams()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("trainer");
    // --pty makes the simulator link path to its /dev/pts device and announce "ready <path>". At
    // rate 50 it streams realtime frames, and one heartbeat must also bring the alive reply.
    QCOMPARE(startSim({"--pty", path, "--rate", "50"}), "ready " + path);
    QVERIFY(QFileInfo(path).isSymLink());
    QVERIFY(QFileInfo(path).symLinkTarget().startsWith("/dev/pts/"));

    const int fd = openRawDevice(path);
    QVERIFY(fd >= 0);
    QVERIFY(writeAll(fd, HeartBeat));
    bool sawRealtime = false;
    bool sawAlive = false;
    const bool done = readDeviceFrameUntil(fd, [&](const QByteArray &frame) {
        sawRealtime = sawRealtime || isRealtime(frame);
        sawAlive = sawAlive || frame == AliveFrame;
        return sawRealtime && sawAlive;
    });
    ::close(fd);
    // fd is closed before this check because a failing QVERIFY2 returns from the test at once.
    QVERIFY2(done, qPrintable(QStringLiteral("realtime %1 alive %2").arg(sawRealtime).arg(sawAlive)));
    // The log shows received bytes in uppercase hex with spaces.
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" RX AB 04 05 00 00 00 00 CD\n"), WaitMs);

    tellSim("quit\n");
    QVERIFY(m_sim->waitForFinished(WaitMs));
    QCOMPARE(m_sim->exitCode(), 0);
    // After quit the process exits with code 0 and removes the symlink.
    QVERIFY(!QFileInfo(path).isSymLink());
}

void TestTrainerSim::ptyUnplugAndReplugRepointsLink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("trainer");
    QVERIFY(!startSim({"--pty", path, "--rate", "0"}).isEmpty());
    const QString firstDevice = QFileInfo(path).symLinkTarget();
    const int oldFd = openRawDevice(path);
    QVERIFY(oldFd >= 0);

    tellSim("unplug\n");
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" EVENT unplugged\n"), WaitMs);
    QVERIFY(!QFileInfo(path).isSymLink());
    // Unplug removes the symlink and hangs up the terminal that the old descriptor holds.
    QVERIFY(waitForHangUp(oldFd));

    tellSim("replug\n");
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" EVENT replugged /dev/pts/"), WaitMs);
    const QString secondDevice = QFileInfo(path).symLinkTarget();
    ::close(oldFd);
    QVERIFY(secondDevice.startsWith("/dev/pts/"));
    // Replug points the same path at a new /dev/pts device, and the log line names that device.
    QVERIFY(secondDevice != firstDevice);
    QVERIFY(simSaid(" EVENT replugged " + secondDevice + "\n"));

    const int fd = openRawDevice(path);
    QVERIFY(fd >= 0);
    QVERIFY(writeAll(fd, HeartBeat));
    const bool alive = readDeviceFrameUntil(fd, [](const QByteArray &frame) { return frame == AliveFrame; });
    ::close(fd);
    // A console that reopens the same path reaches the new device and gets answers there.
    QVERIFY(alive);
}

void TestTrainerSim::tcpAnswersVersionAndLogsTx()
{
    // --tcp 0 lets the system choose the port, and connectTcp reads it from the "ready tcp <port>"
    // line. --log-tx adds TX lines for sent frames next to the RX lines.
    const QString ready = startSim({"--tcp", "0", "--rate", "0", "--version", "V2.5", "--log-tx"});
    QTcpSocket socket;
    QVERIFY(connectTcp(socket, ready));

    const QByteArray expected = QByteArray::fromHex("ba050856322e3500dc");
    socket.write(VersionQuery);
    QVERIFY(readTcpFrameUntil(socket, [&](const QByteArray &frame) { return frame == expected; }));
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" RX AB 04 08 00 00 00 00 CD\n"), WaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" TX BA 05 08 56 32 2E 35 00 DC\n"), WaitMs);
}

// With nothing streamed, the first version reply after "silent off" must carry
// the text set while silent: a reply to the earlier query would carry the old one.
void TestTrainerSim::tcpSilentSuppressesReplies()
{
    const QString ready = startSim({"--tcp", "0", "--rate", "0", "--version", "OLD"});
    QTcpSocket socket;
    QVERIFY(connectTcp(socket, ready));

    tellSim("silent on\n");
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" EVENT silent on\n"), WaitMs);
    socket.write(VersionQuery);
    // Waiting for the RX line shows the first query arrived while silent, before the version
    // changes.
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" RX AB 04 08 00 00 00 00 CD\n"), WaitMs);
    tellSim("version NEW\nsilent off\n");
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" EVENT silent off\n"), WaitMs);
    socket.write(VersionQuery);

    QByteArray first;
    // accept takes whatever frame arrives first, so any reply left over from the silent query
    // would be the one compared.
    QVERIFY(readTcpFrameUntil(socket, [&](const QByteArray &frame) {
        first = frame;
        return true;
    }));
    QCOMPARE(first.toHex(' '), QByteArray::fromHex("ba05084e45570000dc").toHex(' '));
}

void TestTrainerSim::tcpScriptedEventsReachRecords()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile script(dir.filePath("events.txt"));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Text));
    // The script turns the emergency on, waits 20 ms, raises a spasm, and ends with a line the
    // simulator logs as an unknown command.
    script.write("# safety events\nemergency on\nwait 20\nspasm\nfly away\n");
    script.close();

    const QString ready = startSim({"--tcp", "0", "--rate", "50", "--script", script.fileName()});
    QTcpSocket socket;
    QVERIFY(connectTcp(socket, ready));
    // The spasm flag shows in a single record, so records are checked one by one at rate 50 until
    // one carries both flags.
    QVERIFY(readTcpFrameUntil(socket, [](const QByteArray &frame) {
        return isRealtime(frame) && frame.at(3 + TrainerModel::RecEmergency) == 1
               && frame.at(3 + TrainerModel::RecSpasm) == 1;
    }));
    QTRY_VERIFY_WITH_TIMEOUT(simSaid(" EVENT unknown command: fly away\n"), WaitMs);

    // A command on stdin after the script has ended still reaches the streamed records.
    tellSim("emergency off\n");
    QVERIFY(readTcpFrameUntil(socket, [](const QByteArray &frame) {
        return isRealtime(frame) && frame.at(3 + TrainerModel::RecEmergency) == 0;
    }));
}

void TestTrainerSim::udpAnswersHeartbeatWithDatagramFrame()
{
    QUdpSocket console;
    // The socket is bound first so its port can be passed as --peer, which is where the simulator
    // sends its replies.
    QVERIFY(console.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const QString ready =
        startSim({"--udp", "0", "--peer", QStringLiteral("127.0.0.1:%1").arg(console.localPort()), "--rate", "0"});
    QVERIFY(ready.startsWith("ready udp "));
    // The simulator's own port is the third space-separated word of "ready udp <port>".
    const quint16 simPort = quint16(ready.section(' ', 2).toUInt());

    console.writeDatagram(HeartBeat, QHostAddress::LocalHost, simPort);
    QTRY_VERIFY_WITH_TIMEOUT(console.hasPendingDatagrams(), WaitMs);
    // Over UDP the heartbeat reply uses datagram framing, AB..CD followed by four zero bytes, not
    // the BA..DC stream form.
    QCOMPARE(console.receiveDatagram().data().toHex(' '), QByteArray::fromHex("ab040200000000cd00000000").toHex(' '));
}

void TestTrainerSim::cleanup()
{
    // The simulator is asked to quit over stdin and killed if it has not ended within WaitMs. The
    // second wait makes sure it has ended before its QProcess is destroyed.
    if (m_sim && m_sim->state() != QProcess::NotRunning) {
        m_sim->write("quit\n");
        if (!m_sim->waitForFinished(WaitMs))
            m_sim->kill();
        m_sim->waitForFinished(WaitMs);
    }
    m_sim.reset();
    // The next test's simSaid then sees only lines from its own simulator.
    m_simOutput.clear();
}

// Starts the simulator and returns its "ready" line (empty when none came).
QString TestTrainerSim::startSim(const QStringList &arguments)
{
    m_sim = std::make_unique<QProcess>();
    // Standard error goes straight to the test's own stderr, so only stdout, with the ready line
    // and the log, reaches m_simOutput.
    m_sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The slot is connected before start, so no early output is missed.
    connect(m_sim.get(), &QProcess::readyReadStandardOutput, this,
            [this] { m_simOutput += m_sim->readAllStandardOutput(); });
    m_sim->start(QStringLiteral(TRAINER_SIM_PATH), arguments);
    if (!m_sim->waitForStarted(WaitMs))
        return {};
    QDeadlineTimer deadline(WaitMs);
    // Waits in 20 ms steps, processing events, until a full first line arrives, the deadline
    // passes, or the process stops. A first line that does not begin with "ready " gives an empty
    // string, as does a start failure.
    while (!m_simOutput.contains('\n') && !deadline.hasExpired() && m_sim->state() == QProcess::Running)
        QTest::qWait(20);
    const QString first = QString::fromUtf8(m_simOutput.left(m_simOutput.indexOf('\n')));
    return first.startsWith(QLatin1String("ready ")) ? first : QString();
}

bool TestTrainerSim::simSaid(const QString &text) const
{
    // Callers pass text with a leading space and a trailing newline. This keeps a short entry such
    // as " EVENT silent on\n" from matching inside a longer line.
    return m_simOutput.contains(text.toUtf8());
}

void TestTrainerSim::tellSim(const QByteArray &line)
{
    // Each command must end with a newline, and several can go in one call, as the silent test
    // sends "version NEW\nsilent off\n".
    m_sim->write(line);
    m_sim->waitForBytesWritten(WaitMs);
}

bool TestTrainerSim::connectTcp(QTcpSocket &socket, const QString &ready)
{
    // An empty or non-TCP ready line, for example after a failed start, gives false without trying
    // to connect.
    if (!ready.startsWith(QLatin1String("ready tcp ")))
        return false;
    socket.connectToHost(QHostAddress::LocalHost, quint16(ready.section(' ', 2).toUInt()));
    return socket.waitForConnected(WaitMs);
}

bool TestTrainerSim::readTcpFrameUntil(QTcpSocket &socket, const std::function<bool(const QByteArray &)> &accept)
{
    QByteArray buffer;
    QDeadlineTimer deadline(WaitMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        // A 100 ms wait per turn keeps the loop polling events and the deadline. Bytes already
        // buffered skip the wait.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(100))
            continue;
        buffer += socket.readAll();
        // The buffer lives across reads so split frames are joined. The first frame accepted ends
        // the wait, and later frames from that read are not looked at.
        for (const QByteArray &frame : takeFrames(buffer, char(0xBA), char(0xDC))) {
            if (accept(frame))
                return true;
        }
    }
    return false;
}

QTEST_GUILESS_MAIN(TestTrainerSim)
#include "tst_trainersim.moc"
