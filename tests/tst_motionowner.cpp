// The owner of the trainer's motor and of the FES boxes, over the real
// transports: the trainer's link on one pseudo-terminal and the FES hub's on
// another (the test holds both far ends and plays the devices), the game on a
// UDP socket, and a clock the test moves by hand. Every driver (training, BCI,
// pure FES, lift) against every way it can end: what the trainer and the
// boxes received is read off the wires.

#include "comm/controllerprotocol.h"
#include "comm/seriallink.h"
#include "comm/trainerlink.h"
#include "fes/feshublink.h"
#include "framehelpers.h"
#include "game/gamesocket.h"
#include "manualclock.h"
#include "ptypair.h"
#include "rawdevice.h"
#include "testinstalldir.h"
#include "training/motionowner.h"
#include "training/motionrule.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <functional>
#include <memory>

using TestFrames::RealTimeFrame;

namespace {

// Six-byte box addresses that setKnownAddresses pairs with box numbers 1 and 2; connectBoxes puts
// them into the frames it feeds the hub.
const QByteArray BoxA = QByteArray::fromHex("0A0B0C0D0E01");
const QByteArray BoxB = QByteArray::fromHex("0A0B0C0D0E02");

// Frames a payload as the hub does: 0xAA, one length byte, the payload, the low byte of the sum of
// the payload bytes, then 0x55. For payload 7D 01 00 00 the sum is 0x7E, so the frame is AA 04 7D
// 01 00 00 7E 55. The length must fit in one byte.
QByteArray hubFrame(const QByteArray &payload)
{
    int sum = 0;
    for (const char byte : payload)
        sum += quint8(byte);
    return char(0xAA) + (char(payload.size()) + payload) + char(sum & 0xFF) + char(0x55);
}

// The same framing, with the payload given as hex text.
QByteArray hubFrame(const char *hexPayload)
{
    return hubFrame(QByteArray::fromHex(hexPayload));
}

// A run command as the trainer got it: its control state (0 stop, 1 start,
// 2 pause, 3 continue) and its part.
struct Run
{
    // -1 stays in place until runOf fills the field from a frame.
    int control = -1;
    int part = -1;
};

bool isRun(const QByteArray &frame)
{
    // Byte 2 of a trainer frame is the command code, the same byte trainerFrames reads to leave
    // out heartbeats.
    return frame.size() >= 4 && quint8(frame.at(2)) == CMD_BICYCLE_PARAM;
}

Run runOf(const QByteArray &frame)
{
    // The control state is read from byte 3 and the part from byte 4.
    return Run{quint8(frame.at(3)), quint8(frame.at(4))};
}

QList<int> controlsOf(const QList<QByteArray> &frames)
{
    // Keeps the control states of run frames in the order they were sent, so a start, pause and
    // stop show up as three entries in that order.
    QList<int> controls;
    for (const QByteArray &frame : frames) {
        if (isRun(frame))
            controls << runOf(frame).control;
    }
    return controls;
}

bool hasControl(const QList<QByteArray> &frames, int sub, int value)
{
    for (const QByteArray &frame : frames) {
        // A control frame has its sub-command in byte 3 and its value in byte 4; the function is
        // true if any frame matches all three.
        if (frame.size() >= 5 && quint8(frame.at(2)) == CMD_CONTROL && quint8(frame.at(3)) == sub &&
            quint8(frame.at(4)) == value)
            return true;
    }
    return false;
}

// A hub payload: code, box, channel, ...
bool isSwitch(const QByteArray &payload, int box, int channel, bool on)
{
    // A switch payload starts with code 0x72; for example 72 01 01 01 switches box 1's channel 1
    // on, and 72 01 01 00 switches it off.
    return payload.size() >= 4 && quint8(payload.at(0)) == 0x72 && payload.at(1) == box &&
           payload.at(2) == channel && payload.at(3) == (on ? 1 : 0);
}

int countCode(const QList<QByteArray> &payloads, int code)
{
    int count = 0;
    for (const QByteArray &payload : payloads)
        count += quint8(payload.at(0)) == code ? 1 : 0;
    return count;
}

TrainingPlan lowerLimbPlan(int minutes, bool fesCycling)
{
    TrainingPlan plan;
    plan.param.trainLimp = E_PART_LOWER;
    plan.param.trainMode = E_MODE_PASSIVE;
    plan.param.trainSpeed = 10;
    plan.param.trainResistance = 3;
    plan.param.trainDirection = 1;
    // The minutes go straight into the plan's one-byte training time.
    plan.param.trainTime = quint8(minutes);
    // The training tests set this to true so that box A stimulates during the training.
    plan.fesCycling = fesCycling;
    plan.patientID = 100001;
    plan.gameID = 1;
    return plan;
}

} // namespace

// Lets a Situation be a column of test data.
Q_DECLARE_METATYPE(MotionRule::Situation)

// The devices, the owner and the far ends of their wires.
struct Rig
{
    Rig()
        : trainerPty(dir.filePath(QStringLiteral("ttyOwnerTrainer")))
        , hubPty(dir.filePath(QStringLiteral("ttyOwnerHub")))
    {
        // ok collects every setup step that can fail; useSerialLinks points the install's config
        // at the two pseudo-terminals before any link is built, so the links open those.
        ok = dir.isValid() && trainerPty.isOpen() && hubPty.isOpen() &&
             dir.useSerialLinks(trainerPty.linkPath(), hubPty.linkPath()) &&
             gamePeer.bind(QHostAddress(QHostAddress::LocalHost), 0);
        // Both links and the owner run on the test's manual clock, so timeouts and countdowns move
        // only when a test advances it.
        trainer = std::make_unique<TrainerLink>(TrainerLink::createTransport(0, &clock), &clock);
        hub = std::make_unique<FesHubLink>(FesHubLink::serialLink(&clock), &clock);
        hub->setKnownAddresses({{BoxA, 1}, {BoxB, 2}});
        game = std::make_unique<GameSocket>(0, gamePeer.localPort());
        // The owner gets raw pointers to the trainer link, the hub link and the game socket; all
        // three must outlive it.
        owner = std::make_unique<MotionOwner>(trainer.get(), hub.get(), game.get(), &clock);
        records = std::make_unique<QSignalSpy>(trainer.get(), &TrainerLink::signalRealTimeRecord);
        stopped = std::make_unique<QSignalSpy>(owner.get(), &MotionOwner::signalTrainingStopped);
        refused = std::make_unique<QSignalSpy>(owner.get(), &MotionOwner::signalRefused);
        bciCancelled = std::make_unique<QSignalSpy>(owner.get(), &MotionOwner::signalBciCancelled);
        fesStopped = std::make_unique<QSignalSpy>(owner.get(), &MotionOwner::signalPureFesStopped);
        // The owner and every spy exist before this check, so nothing that happens once the links
        // are up goes unseen.
        ok = ok && trainer->isLinkUp() && hub->open();
    }

    ~Rig()
    {
        // The owner goes first, before the links it was handed pointers to, then the remaining
        // links in the reverse of the order they were made.
        owner.reset();
        game.reset();
        hub.reset();
        trainer.reset();
    }

    // Boxes A and B found and connected; box A has a muscle for FES cycling.
    void connectBoxes()
    {
        // The frames announce box A and box B and then report them as connected, in one write; the
        // wait below lasts until the hub link counts both as connected.
        hubPty.write(hubFrame(QByteArray::fromHex("7C0000") + BoxA) +
                     hubFrame(QByteArray::fromHex("7C0000") + BoxB) + hubFrame("7D010000") +
                     hubFrame("7D020000"));
        QTRY_VERIFY(hub->isDeviceConnected(1) && hub->isDeviceConnected(2));
        hub->setMuscleOpen(1, true);
        // Whatever the hub was sent while connecting is read and thrown away, so each test's hub
        // log starts empty.
        hubPayloads(50);
    }

    // Requests are carried out from the event loop.
    static void settle() { QTest::qWait(30); }

    // Real-time records from the trainer, handled by the owner.
    void feed(const RealTimeFrame &frame, int count = 1)
    {
        // All copies go out in one write; the wait lasts until exactly count more records were
        // signalled, so each one has been handled before feed returns.
        const int before = records->count();
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += frame.bytes();
        trainerPty.write(bytes);
        QTRY_COMPARE(records->count(), before + count);
    }

    // Everything the far end has by now: read until it stays quiet.
    static QByteArray drain(PtyPair &pty, int waitMs)
    {
        // The first read waits up to waitMs; after that, 20 ms reads go on until one returns
        // nothing.
        QByteArray bytes = pty.read(waitMs);
        for (QByteArray more = pty.read(20); !more.isEmpty(); more = pty.read(20))
            bytes += more;
        return bytes;
    }

    // What the trainer got since the last look, heartbeats left out.
    QList<QByteArray> trainerFrames(int waitMs = 100)
    {
        // Bytes are appended to the stored buffer so a frame split across two reads is still whole
        // by the next look.
        settle();
        trainerBytes += drain(trainerPty, waitMs);
        QList<QByteArray> frames;
        // Trainer frames run from 0xAB to 0xCD; heartbeats are left out so tests compare only
        // commands.
        for (const QByteArray &frame : takeFrames(trainerBytes, '\xAB', '\xCD')) {
            if (quint8(frame.at(2)) != CMD_HEART_BEAT)
                frames << frame;
        }
        return frames;
    }

    // What the hub got since the last look, as payloads.
    QList<QByteArray> hubPayloads(int waitMs = 100)
    {
        settle();
        hubBytes += drain(hubPty, waitMs);
        QList<QByteArray> payloads;
        for (const QByteArray &frame : takeFrames(hubBytes, '\xAA', '\x55'))
            payloads << frame.mid(2, quint8(frame.at(1)));
        return payloads;
    }

    int gameMessages()
    {
        settle();
        int count = 0;
        // Every datagram the game end got is read and discarded, so the next count starts from
        // zero.
        while (gamePeer.hasPendingDatagrams()) {
            gamePeer.receiveDatagram();
            ++count;
        }
        return count;
    }

    // A training on its page, started; box A stimulates in FES cycling.
    void startTraining(int minutes = 20)
    {
        // The page is shown, the plan prepared and the training started, in that order, before the
        // settle.
        owner->pageShown(MotionDriver::Training, true);
        owner->prepareTraining(lowerLimbPlan(minutes, true));
        owner->startTraining();
        settle();
    }

    TestInstallDir dir;
    PtyPair trainerPty;
    PtyPair hubPty;
    ManualClock clock;
    QUdpSocket gamePeer;
    std::unique_ptr<TrainerLink> trainer;
    std::unique_ptr<FesHubLink> hub;
    std::unique_ptr<GameSocket> game;
    std::unique_ptr<MotionOwner> owner;
    std::unique_ptr<QSignalSpy> records;
    std::unique_ptr<QSignalSpy> stopped;
    std::unique_ptr<QSignalSpy> refused;
    std::unique_ptr<QSignalSpy> bciCancelled;
    std::unique_ptr<QSignalSpy> fesStopped;
    // Bytes read off the wires but not yet taken as whole frames; trainerFrames and hubPayloads
    // keep adding to them.
    QByteArray trainerBytes;
    QByteArray hubBytes;
    bool ok = false;
};

using Path = std::function<void(Rig &)>;
// Lets a lambda that acts on the rig be a column of test data.
Q_DECLARE_METATYPE(Path)

class TestMotionOwner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ruleTable_data();
    void ruleTable();
    void trainingEndsOnEveryPath_data();
    void trainingEndsOnEveryPath();
    void thirdSpasmSendsNoResume();
    void pausedTrainingCanBeStopped();
    void bciEndsOnEveryPath_data();
    void bciEndsOnEveryPath();
    void pureFesEndsOnEveryPath_data();
    void pureFesEndsOnEveryPath();
    void startsRefused_data();
    void startsRefused();
    void stopKeptWhileTrainerLinkDown();
    void trainerMovingAtStartIsStopped_data();
    void trainerMovingAtStartIsStopped();
    void overSpeedWithoutTraining();
    void overSpeedSuspendedByEmergency();
    void hubPulledCostsNoSpinAndSwitchesOffOnReturn();

private:
    std::unique_ptr<Rig> m_rig;
};

void TestMotionOwner::initTestCase()
{
    qRegisterMetaType<RealTimeRecord>("RealTimeRecord");
    MotionTypes::registerMetaTypes();
}

void TestMotionOwner::init()
{
    // Every test function, and every data row, gets a fresh rig, so links, clock and spies start
    // anew.
    m_rig = std::make_unique<Rig>();
    QVERIFY(m_rig->ok);
    m_rig->connectBoxes();
    // Frames the trainer was sent at start-up are read and thrown away, so each test sees only its
    // own commands.
    m_rig->trainerFrames(50);
}

void TestMotionOwner::cleanup()
{
    m_rig.reset();
}

// ---------------------------------------------------------------- the table

void TestMotionOwner::ruleTable_data()
{
    using S = MotionRule::Situation;
    using D = MotionDriver;
    QTest::addColumn<MotionRule::Situation>("situation");
    QTest::addColumn<MotionDriver>("driver");
    // stop motor, boxes off, end training, cancel BCI, release, tell
    QTest::addColumn<QString>("actions");

    QTest::newRow("emergency, training") << S::EmergencyPressed << D::Training << "MBT-R-";
    QTest::newRow("emergency, BCI") << S::EmergencyPressed << D::Bci << "MB-CR-";
    QTest::newRow("emergency, pure FES") << S::EmergencyPressed << D::PureFes << "-B--R-";
    QTest::newRow("emergency, lift") << S::EmergencyPressed << D::Lift << "MB--R-";
    QTest::newRow("emergency, nothing") << S::EmergencyPressed << D::None << "-B----";
    QTest::newRow("stop, training") << S::Stop << D::Training << "MBT-R-";
    QTest::newRow("stop, BCI") << S::Stop << D::Bci << "M---R-";
    QTest::newRow("stop, pure FES") << S::Stop << D::PureFes << "-B--R-";
    QTest::newRow("page left, BCI") << S::PageLeft << D::Bci << "M--CR-";
    QTest::newRow("page left, pure FES") << S::PageLeft << D::PureFes << "-B--R-";
    QTest::newRow("other driver, BCI") << S::OtherDriver << D::Bci << "M--CR-";
    QTest::newRow("quit, training") << S::Quit << D::Training << "MBT-R-";
    QTest::newRow("quit, BCI") << S::Quit << D::Bci << "MB-CR-";
    QTest::newRow("quit, nothing") << S::Quit << D::None << "-B----";
    QTest::newRow("over-speed, training") << S::OverSpeedRunOut << D::Training << "MBT-R-";
    // For example "M--CRT": stop the motor, cancel BCI, release, and tell the therapist, with the
    // boxes left alone and no training to end.
    QTest::newRow("over-speed, BCI") << S::OverSpeedRunOut << D::Bci << "M--CRT";
    QTest::newRow("over-speed, nothing") << S::OverSpeedRunOut << D::None << "M----T";
    QTest::newRow("over-speed, pure FES") << S::OverSpeedRunOut << D::PureFes << "M----T";
    // A lost trainer link during a training calls for no action at all here.
    QTest::newRow("trainer link lost, training") << S::TrainerLinkLost << D::Training << "------";
    QTest::newRow("trainer link lost, BCI") << S::TrainerLinkLost << D::Bci << "M--CRT";
    QTest::newRow("hub link lost, pure FES") << S::FesLinkLost << D::PureFes << "-B--RT";
    QTest::newRow("hub link lost, training") << S::FesLinkLost << D::Training << "-B---T";
    QTest::newRow("hub link lost, BCI") << S::FesLinkLost << D::Bci << "------";
}

void TestMotionOwner::ruleTable()
{
    QFETCH(MotionRule::Situation, situation);
    QFETCH(MotionDriver, driver);
    QFETCH(QString, actions);
    const MotionRule::Actions got = MotionRule::decide(situation, driver);
    // The string is built in the same order as the column, so one compare checks all six flags.
    const QString shown = QString(got.stopMotor ? QLatin1Char('M') : QLatin1Char('-')) +
                          (got.switchOffBoxes ? QLatin1Char('B') : QLatin1Char('-')) +
                          (got.endTraining ? QLatin1Char('T') : QLatin1Char('-')) +
                          (got.cancelBci ? QLatin1Char('C') : QLatin1Char('-')) +
                          (got.release ? QLatin1Char('R') : QLatin1Char('-')) +
                          (got.tellTherapist ? QLatin1Char('T') : QLatin1Char('-'));
    QCOMPARE(shown, actions);
}

// ---------------------------------------------------------------- training

void TestMotionOwner::trainingEndsOnEveryPath_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<StopReason>("reason");
    QTest::addColumn<int>("minutes");

    QTest::newRow("stop button") << Path([](Rig &rig) { rig.owner->stopTraining(StopReason::Button); })
                                 << StopReason::Button << 20;
    // The one-minute plan makes a 60000 ms advance of the clock run its countdown out.
    QTest::newRow("time up") << Path([](Rig &rig) { rig.clock.advance(60000); }) << StopReason::Countdown
                             << 1;
    QTest::newRow("third spasm") << Path([](Rig &rig) {
        for (int spasm = 0; spasm < 3; ++spasm) {
            rig.feed(RealTimeFrame().lowerSpeed(10).spasm(true));
            rig.owner->resumeAfterSpasm();
            Rig::settle();
        }
    }) << StopReason::ThirdSpasm << 20;
    QTest::newRow("emergency button")
        << Path([](Rig &rig) { rig.feed(RealTimeFrame().emergency(true)); }) << StopReason::Emergency << 20;
    QTest::newRow("page left") << Path([](Rig &rig) { rig.owner->pageShown(MotionDriver::Training, false); })
                               << StopReason::PageLeft << 20;
    QTest::newRow("quit") << Path([](Rig &rig) { rig.owner->shutDown(1000); }) << StopReason::Quit << 20;
    QTest::newRow("over-speed run-out") << Path([](Rig &rig) {
        // 41 records at speed 120 are enough to raise the over-speed prompt, as
        // overSpeedWithoutTraining shows; then the clock is moved by the whole run-out time.
        rig.feed(RealTimeFrame().lowerSpeed(120), 41);
        rig.clock.advance(MotionOwner::OverSpeedRunOutMs);
    }) << StopReason::OverSpeed << 20;
    QTest::newRow("game ended") << Path([](Rig &rig) { rig.owner->stopTraining(StopReason::GameEnd); })
                                << StopReason::GameEnd << 20;
}

// Whatever ends a training: the trainer gets its stop, both channels of the
// stimulating box go off, and no record reaches a box or the game after it.
void TestMotionOwner::trainingEndsOnEveryPath()
{
    QFETCH(Path, path);
    QFETCH(StopReason, reason);
    QFETCH(int, minutes);
    Rig &rig = *m_rig;
    rig.startTraining(minutes);
    // Before any ending: exactly one start, and three records reach box A as three 0x80 payloads
    // and the game as at least three messages.
    QCOMPARE(controlsOf(rig.trainerFrames()), QList<int>{E_CONTROL_START});
    rig.feed(RealTimeFrame().lowerSpeed(10).mode(0), 3);
    QCOMPARE(countCode(rig.hubPayloads(), 0x80), 3);
    QVERIFY(rig.gameMessages() >= 3);

    path(rig);
    Rig::settle();
    // Exactly one stop signal, carrying the row's reason, and no driver left active.
    QCOMPARE(rig.stopped->count(), 1);
    QCOMPARE(rig.stopped->first().at(0).value<StopReason>(), reason);
    QCOMPARE(rig.owner->state().active, MotionDriver::None);
    QVERIFY(controlsOf(rig.trainerFrames()).contains(E_CONTROL_STOP));
    const QList<QByteArray> offs = rig.hubPayloads();
    QVERIFY2(
        std::any_of(offs.begin(), offs.end(), [](const QByteArray &p) { return isSwitch(p, 1, 1, false); }) &&
            std::any_of(offs.begin(), offs.end(),
                        [](const QByteArray &p) { return isSwitch(p, 1, 2, false); }),
        "box A's channels were not switched off");

    // The quit row ends here; the after-stop checks run only for the other endings.
    if (reason == StopReason::Quit)
        return;
    // The game messages left from the ending are discarded first, so the count below covers only
    // the five records fed after the stop.
    rig.gameMessages();
    rig.feed(RealTimeFrame().lowerSpeed(10), 5);
    QCOMPARE(countCode(rig.hubPayloads(), 0x80), 0);
    QCOMPARE(rig.gameMessages(), 0);
    QCOMPARE(controlsOf(rig.trainerFrames()), QList<int>{});
}

// The third spasm stops the training at once; its prompt's confirm sends no
// resume after the stop.
void TestMotionOwner::thirdSpasmSendsNoResume()
{
    Rig &rig = *m_rig;
    QSignalSpy spasms(rig.owner.get(), &MotionOwner::signalSpasm);
    rig.startTraining();
    for (int spasm = 1; spasm <= 3; ++spasm) {
        // Two spasm records in a row still count as one spasm.
        rig.feed(RealTimeFrame().lowerSpeed(10).spasm(true), 2);
        QCOMPARE(spasms.count(), spasm);
        rig.owner->resumeAfterSpasm();
        const QList<QByteArray> frames = rig.trainerFrames();
        // The resume after the first spasm is sent with value 0 and after the second with value 1;
        // after the third none is sent.
        QCOMPARE(hasControl(frames, SUB_SPASM_RESUME, spasm == 1 ? 0 : 1), spasm < 3);
    }
    // The third argument of the last spasm signal is true.
    QCOMPARE(spasms.last().at(2).toBool(), true);
    QCOMPARE(rig.stopped->last().at(0).value<StopReason>(), StopReason::ThirdSpasm);
    QCOMPARE(rig.stopped->last().at(1).value<ST_TrainReport>().spasmTimes, 3);
}

void TestMotionOwner::pausedTrainingCanBeStopped()
{
    Rig &rig = *m_rig;
    rig.startTraining();
    rig.owner->pauseTraining();
    rig.owner->stopTraining(StopReason::Button);
    // The stop must reach the trainer after the pause, with the three runs in this order.
    QCOMPARE(controlsOf(rig.trainerFrames()), (QList<int>{E_CONTROL_START, E_CONTROL_PAUSE, E_CONTROL_STOP}));
    QCOMPARE(rig.stopped->count(), 1);
}

// ---------------------------------------------------------------- BCI

void TestMotionOwner::bciEndsOnEveryPath_data()
{
    QTest::addColumn<Path>("path");
    // Whether the path tells the scene its BCI movement was cancelled, through signalBciCancelled.
    QTest::addColumn<bool>("sceneTold");

    QTest::newRow("emergency button")
        << Path([](Rig &rig) { rig.feed(RealTimeFrame().emergency(true)); }) << true;
    QTest::newRow("page left") << Path([](Rig &rig) { rig.owner->pageShown(MotionDriver::Bci, false); })
                               << true;
    QTest::newRow("quit") << Path([](Rig &rig) { rig.owner->shutDown(1000); }) << true;
    QTest::newRow("over-speed run-out") << Path([](Rig &rig) {
        rig.feed(RealTimeFrame().upperSpeed(120), 41);
        rig.clock.advance(MotionOwner::OverSpeedRunOutMs);
    }) << true;
    QTest::newRow("the scene's stop") << Path([](Rig &rig) { rig.owner->stopBci(); }) << false;
    QTest::newRow("its time") << Path([](Rig &rig) { rig.clock.advance(60000); }) << false;
}

// A BCI movement that ends is not started again by a target that follows:
// only the therapist's start in the scene arms it again.
void TestMotionOwner::bciEndsOnEveryPath()
{
    QFETCH(Path, path);
    QFETCH(bool, sceneTold);
    Rig &rig = *m_rig;
    rig.owner->pageShown(MotionDriver::Bci, true);
    rig.owner->armBci(true);
    // The movement is part 1 for 60; the run sent to the trainer carries part 1.
    rig.owner->startBci(1, 60);
    QList<QByteArray> frames = rig.trainerFrames();
    QCOMPARE(controlsOf(frames), QList<int>{E_CONTROL_START});
    QCOMPARE(runOf(frames.first()).part, 1);

    path(rig);
    Rig::settle();
    QCOMPARE(controlsOf(rig.trainerFrames()), QList<int>{E_CONTROL_STOP});
    QCOMPARE(rig.bciCancelled->count(), sceneTold ? 1 : 0);
    QCOMPARE(rig.owner->state().active, MotionDriver::None);
    if (!sceneTold)
        return;
    // The emergency button is released first, so a refusal below comes from the BCI no longer
    // being armed, not from the button.
    rig.feed(RealTimeFrame().emergency(false));
    rig.owner->startBci(1, 60);
    QCOMPARE(controlsOf(rig.trainerFrames()), QList<int>{});
}

// ---------------------------------------------------------------- pure FES

void TestMotionOwner::pureFesEndsOnEveryPath_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<StopReason>("reason");
    QTest::addColumn<bool>("hubBack");

    QTest::newRow("结束") << Path([](Rig &rig) { rig.owner->stopPureFes(); }) << StopReason::Button << false;
    // The treatment is started for 1 minute, so one TreatmentMinuteMs runs its countdown out.
    QTest::newRow("time up") << Path([](Rig &rig) { rig.clock.advance(MotionOwner::TreatmentMinuteMs); })
                             << StopReason::Countdown << false;
    QTest::newRow("emergency button") << Path([](Rig &rig) { rig.feed(RealTimeFrame().emergency(true)); })
                                      << StopReason::Emergency << false;
    QTest::newRow("page left") << Path([](Rig &rig) { rig.owner->pageShown(MotionDriver::PureFes, false); })
                               << StopReason::PageLeft << false;
    QTest::newRow("quit") << Path([](Rig &rig) { rig.owner->shutDown(1000); }) << StopReason::Quit << false;
    QTest::newRow("hub pulled") << Path([](Rig &rig) {
        rig.hubPty.unplug();
        QTRY_VERIFY(!rig.hub->isLinkOpen());
        QVERIFY(rig.hubPty.replug());
        // A 1000 ms advance of the clock lets the hub link try opening the line again.
        rig.clock.advance(1000);
        QTRY_VERIFY(rig.hub->isLinkOpen());
    }) << StopReason::LinkLost << true;
}

// Whatever ends a treatment, its channels are switched off; a hub that was
// away gets every channel of every box switched off when it is back.
void TestMotionOwner::pureFesEndsOnEveryPath()
{
    QFETCH(Path, path);
    QFETCH(StopReason, reason);
    QFETCH(bool, hubBack);
    Rig &rig = *m_rig;
    rig.owner->pageShown(MotionDriver::PureFes, true);
    // Box 1 channel 1 and box 2 channel 2 for one minute; exactly the two switch-on payloads must
    // follow.
    rig.owner->startPureFes({{1, 1}, {2, 2}}, 1);
    const QList<QByteArray> on = rig.hubPayloads();
    QCOMPARE(on, (QList<QByteArray>{QByteArray::fromHex("72010101"), QByteArray::fromHex("72020201")}));

    path(rig);
    Rig::settle();
    QCOMPARE(rig.fesStopped->count(), 1);
    QCOMPARE(rig.fesStopped->first().at(0).value<StopReason>(), reason);
    QCOMPARE(rig.owner->state().active, MotionDriver::None);
    if (hubBack)
        rig.hubBytes.clear();
    const QList<QByteArray> off = rig.hubPayloads();
    for (const auto &channel : {qMakePair(1, 1), qMakePair(2, 2)}) {
        QVERIFY2(
            std::any_of(
                off.begin(), off.end(),
                [&](const QByteArray &p) { return isSwitch(p, channel.first, channel.second, false); }),
            qPrintable(
                QStringLiteral("box %1 channel %2 not switched off").arg(channel.first).arg(channel.second)));
    }
    // With the hub back, the off payloads hold at least the eight switch-offs of every channel of
    // every box.
    QCOMPARE(countCode(off, 0x72) - (hubBack ? 8 : 0) >= 0, true);
}

// ---------------------------------------------------------------- refusals

void TestMotionOwner::startsRefused_data()
{
    QTest::addColumn<Path>("before");
    QTest::addColumn<Path>("start");

    const Path pressed = [](Rig &rig) { rig.feed(RealTimeFrame().emergency(true)); };
    const Path allShown = [](Rig &rig) {
        for (MotionDriver driver : {MotionDriver::Training, MotionDriver::Bci, MotionDriver::PureFes})
            rig.owner->pageShown(driver, true);
    };
    const Path training = [](Rig &rig) {
        rig.owner->prepareTraining(lowerLimbPlan(20, false));
        rig.owner->startTraining();
    };
    const Path bci = [](Rig &rig) {
        rig.owner->armBci(true);
        rig.owner->startBci(0, 60);
    };
    const Path pureFes = [](Rig &rig) { rig.owner->startPureFes({{1, 1}}, 20); };
    const Path boarding = [](Rig &rig) { rig.owner->boarding(1); };
    const Path height = [](Rig &rig) { rig.owner->moveHeight(1); };

    // Joins two setup steps into one Path that runs first, then second.
    const auto both = [](Path first, Path second) {
        return Path([first, second](Rig &rig) {
            first(rig);
            second(rig);
        });
    };
    QTest::newRow("emergency: training") << both(allShown, pressed) << training;
    QTest::newRow("emergency: BCI") << both(allShown, pressed) << bci;
    QTest::newRow("emergency: pure FES") << both(allShown, pressed) << pureFes;
    QTest::newRow("emergency: boarding") << both(allShown, pressed) << boarding;
    QTest::newRow("emergency: height") << both(allShown, pressed) << height;
    // The BCI page is never shown, so the start must be refused.
    QTest::newRow("BCI page hidden") << Path([](Rig &) {}) << bci;
    QTest::newRow("BCI paused") << Path([](Rig &rig) { rig.owner->pageShown(MotionDriver::Bci, true); })
                                << Path([](Rig &rig) {
                                       rig.owner->armBci(true);
                                       rig.owner->pauseBci();
                                       rig.owner->startBci(0, 60);
                                   });
    // A training without FES cycling drives the trainer; a BCI start or a height move must be
    // refused while it does.
    QTest::newRow("BCI while a training drives") << both(allShown, training) << bci;
    QTest::newRow("height while a training drives") << both(allShown, training) << height;
}

// Nothing reaches the trainer or the boxes.
void TestMotionOwner::startsRefused()
{
    QFETCH(Path, before);
    QFETCH(Path, start);
    Rig &rig = *m_rig;
    // The setup step may itself send commands; they are read and thrown away before the start
    // under test.
    before(rig);
    Rig::settle();
    const QList<int> controlsBefore = controlsOf(rig.trainerFrames());
    rig.hubPayloads();
    // Only refusals caused by the start under test are counted.
    rig.refused->clear();
    start(rig);
    Rig::settle();
    QVERIFY(rig.refused->count() >= 1);
    const QList<QByteArray> frames = rig.trainerFrames();
    // No start run, no height command with value 1 and no machine start with value 1 may reach the
    // trainer; on failure the message gives the number of frames seen.
    QVERIFY2(!controlsOf(frames).contains(E_CONTROL_START) && !hasControl(frames, SUB_HEIGHT, 1) &&
                 !hasControl(frames, SUB_MACHINE_START, 1),
             qPrintable(QString::number(frames.size())));
    QCOMPARE(countCode(rig.hubPayloads(), 0x72) - int(controlsBefore.isEmpty() ? 0 : 0), 0);
}

// ---------------------------------------------------------------- links

// A stop asked for while the cable is out reaches the trainer first thing
// when it is back.
void TestMotionOwner::stopKeptWhileTrainerLinkDown()
{
    Rig &rig = *m_rig;
    rig.startTraining();
    QCOMPARE(controlsOf(rig.trainerFrames()), QList<int>{E_CONTROL_START});
    rig.trainerPty.unplug();
    QTRY_VERIFY(!rig.trainer->isLinkUp());
    // The stop is signalled at once even though the trainer cannot hear it, and it is kept as
    // pending.
    rig.owner->stopTraining(StopReason::Button);
    Rig::settle();
    QCOMPARE(rig.stopped->count(), 1);
    QVERIFY(rig.trainer->hasPendingStop());

    QVERIFY(rig.trainerPty.replug());
    // Bytes buffered from before the unplug are dropped, so the first frame read is the first one
    // sent after the return.
    rig.trainerBytes.clear();
    // A 1000 ms advance of the clock lets the trainer link open the line again.
    rig.clock.advance(1000);
    QTRY_VERIFY(rig.trainer->isLinkUp());
    const QList<QByteArray> frames = rig.trainerFrames(300);
    QVERIFY(!frames.isEmpty());
    // The kept stop is the first command after the return, and it is no longer pending once sent.
    QVERIFY(isRun(frames.first()));
    QCOMPARE(runOf(frames.first()).control, int(E_CONTROL_STOP));
    QVERIFY(!rig.trainer->hasPendingStop());
}

void TestMotionOwner::trainerMovingAtStartIsStopped_data()
{
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<int>("movingMs");
    QTest::addColumn<bool>("driverFirst");
    QTest::addColumn<bool>("stopped");

    // Columns: delay before the first watched record, how long the trainer moves, whether a driver
    // ran first, and whether a stop is expected.
    QTest::newRow("moving at start") << 0 << 4000 << false << true;
    QTest::newRow("standing at start") << 0 << 0 << false << false;
    QTest::newRow("coasting to rest at start") << 0 << 1500 << false << false;
    QTest::newRow("moving long after start") << MotionOwner::StartupWatchMs << 4000 << false << false;
    // A driver that already started means the motion is its own, so nothing is stopped.
    QTest::newRow("moving once a driver started") << 0 << 4000 << true << false;
}

// A console that crashed may have left the trainer running: the first
// records tell, and the trainer is stopped and the therapist told. One that
// coasts to rest after its last stop is left alone.
void TestMotionOwner::trainerMovingAtStartIsStopped()
{
    QFETCH(int, afterMs);
    QFETCH(int, movingMs);
    QFETCH(bool, driverFirst);
    QFETCH(bool, stopped);
    Rig &rig = *m_rig;
    QSignalSpy told(rig.owner.get(), &MotionOwner::signalMotionAtStartup);
    if (driverFirst) {
        // Boarding on and then off counts as a driver having run; what it sent is read and thrown
        // away.
        rig.owner->boarding(1);
        rig.owner->boarding(0);
        Rig::settle();
        rig.trainerFrames();
    }
    rig.feed(RealTimeFrame());
    rig.clock.advance(afterMs);
    // Eleven records, 500 ms apart on the clock, from 0 to 5000 ms; with movingMs 4000 the first
    // eight carry speed 10 and the rest 0.
    for (int ms = 0; ms <= 5000; ms += 500) {
        rig.feed(RealTimeFrame().lowerSpeed(ms < movingMs ? 10 : 0));
        // No notice may come before StartupMotionMs of motion, however the row goes on.
        if (ms < MotionOwner::StartupMotionMs)
            QCOMPARE(told.count(), 0);
        rig.clock.advance(500);
    }
    QCOMPARE(told.count(), stopped ? 1 : 0);
    QCOMPARE(controlsOf(rig.trainerFrames()).contains(E_CONTROL_STOP), stopped);
}

// A runaway with nothing driving: the motor is stopped, no training report.
void TestMotionOwner::overSpeedWithoutTraining()
{
    Rig &rig = *m_rig;
    QSignalSpy prompt(rig.owner.get(), &MotionOwner::signalOverSpeedPrompt);
    QSignalSpy runOut(rig.owner.get(), &MotionOwner::signalOverSpeedRunOut);
    // Past the start-up, when a moving trainer is stopped at once.
    rig.feed(RealTimeFrame().upperSpeed(0));
    // The clock is moved past the start-up watch, so the moving records below are taken as
    // over-speed, not as motion left over at start.
    rig.clock.advance(MotionOwner::StartupWatchMs + 1000);
    rig.feed(RealTimeFrame().upperSpeed(0));
    rig.feed(RealTimeFrame().upperSpeed(120), 41);
    QCOMPARE(prompt.count(), 1);
    // One millisecond short of the run-out nothing is stopped; the exact run-out time stops the
    // motor.
    rig.clock.advance(MotionOwner::OverSpeedRunOutMs - 1);
    QCOMPARE(controlsOf(rig.trainerFrames()), QList<int>{});
    rig.clock.advance(1);
    QCOMPARE(runOut.count(), 1);
    // The run-out reports no driver, and no training stopped signal follows.
    QCOMPARE(runOut.first().at(0).value<MotionDriver>(), MotionDriver::None);
    QCOMPARE(controlsOf(rig.trainerFrames()), QList<int>{E_CONTROL_STOP});
    QCOMPARE(rig.stopped->count(), 0);
}

// Under the emergency button the over-speed countdown stops: it stops
// nothing later and raises no second prompt.
void TestMotionOwner::overSpeedSuspendedByEmergency()
{
    Rig &rig = *m_rig;
    QSignalSpy prompt(rig.owner.get(), &MotionOwner::signalOverSpeedPrompt);
    QSignalSpy runOut(rig.owner.get(), &MotionOwner::signalOverSpeedRunOut);
    rig.startTraining();
    rig.feed(RealTimeFrame().lowerSpeed(120), 41);
    QCOMPARE(prompt.count(), 1);
    // Records with the emergency button pressed raise a second prompt whose first argument is
    // false.
    rig.feed(RealTimeFrame().lowerSpeed(120).emergency(true), 45);
    QCOMPARE(prompt.count(), 2);
    QCOMPARE(prompt.last().at(0).toBool(), false);
    // Long past any run-out time nothing runs out; the training ends once, for the emergency.
    rig.clock.advance(10000);
    QCOMPARE(runOut.count(), 0);
    QCOMPARE(prompt.count(), 2);
    QCOMPARE(rig.stopped->count(), 1);
    QCOMPARE(rig.stopped->first().at(0).value<StopReason>(), StopReason::Emergency);
}

// A hub pulled out: the line is closed at the first error (no error storm),
// no box counts as connected, and when the hub is back every channel of
// every box is switched off before the boxes are looked for again.
void TestMotionOwner::hubPulledCostsNoSpinAndSwitchesOffOnReturn()
{
    Rig &rig = *m_rig;
    QSignalSpy errors(rig.hub->link(), &SerialLink::signalErrorText);
    QSignalSpy states(rig.hub.get(), &FesHubLink::signalDeviceStateChanged);
    rig.hubPty.unplug();
    QTRY_VERIFY(!rig.hub->isLinkOpen());
    // Half a second for any further errors; fewer than five means the line stayed closed instead
    // of failing again and again.
    QTest::qWait(500);
    QVERIFY2(errors.count() < 5, qPrintable(QString::number(errors.count())));
    QVERIFY(!rig.hub->isDeviceConnected(1) && !rig.hub->isDeviceConnected(2));
    QVERIFY(!states.isEmpty());

    QVERIFY(rig.hubPty.replug());
    rig.hubBytes.clear();
    // A 1000 ms advance of the clock lets the hub link open the line again.
    rig.clock.advance(1000);
    QTRY_VERIFY(rig.hub->isLinkOpen());
    const QList<QByteArray> sent = rig.hubPayloads(300);
    QVERIFY(sent.size() >= 9);
    for (int box = 1; box <= 4; ++box)
        for (int channel = 1; channel <= 2; ++channel)
            QVERIFY(isSwitch(sent.at((box - 1) * 2 + channel - 1), box, channel, false));
    // The ninth payload comes after every switch-off: the renewed search for boxes.
    QCOMPARE(sent.at(8), QByteArray::fromHex("7B000001"));
}

QTEST_MAIN(TestMotionOwner)
#include "tst_motionowner.moc"
