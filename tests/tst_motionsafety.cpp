// Whatever moves the trainer or stimulates, every way it can end, on the
// installed console under a real X server: the installation laid out by
// `cmake --install`, the console run as a program of its own with the
// simulated trainer and FES hub on pseudo-terminals, the demo game, and the
// EEG link program played by the test itself on the scene's port, so that it
// sends targets when the test says. The console is driven through its
// widgets by their names with real pointer clicks (the remote hand loaded
// into it); what the trainer and the hub received is read from their logs.
//
// Each step has a console of its own, started and logged in afresh (the
// simulators stay), so that one step's trouble does not hide the next.

#include "installation.h"
#include "remoteconsole.h"
#include "simulatorprocess.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>

#include <memory>

// Runs one command of the remote hand; a failure ends the test step with its reason.
#define REMOTE(command) QVERIFY2(m_console->run(command), qPrintable(m_console->lastError()))

namespace {

constexpr int DeviceMs = 15000;
// A therapist reads a prompt before answering it.
constexpr int HumanMs = 2000;
const QString Reports =
    QStringLiteral("TrainReport|TrainReportTwoThree|TrainReportThreeTwo|TrainReportTwoTwo");

// The times of a simulator's log lines that hold the text, from `from` on.
QList<QTime> timesOf(const QString &log, const QString &text, int from = 0)
{
    QList<QTime> times;
    for (const QString &line : log.mid(from).split(QLatin1Char('\n'))) {
        if (line.contains(text))
            times << QTime::fromString(line.left(12), QStringLiteral("hh:mm:ss.zzz"));
    }
    return times;
}

int countOf(const QString &log, const QString &text, int from = 0)
{
    return log.mid(from).count(text);
}

} // namespace

class TestMotionSafety : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pausedTrainingCanBeStopped();
    void stopWhileTrainerUnplugged();
    void overSpeedWithoutTrainingAndUnderEmergency();
    void pureFesUnderEmergency();
    void fesHubPulledAndBack();
    void fesCyclingThirdSpasmAndEmergency();
    void frozenGuiDelaysNoSafety();
    void bciPausedStartsNothingAndStops();
    void bciLeftPageStopsAndStaysStopped();
    void bciEmergencyCancels();
    void quitDuringBciMovement();
    void crashedConsoleLeavesNoMotion();

private:
    QString path(const QString &relative) const
    {
        return m_dir.filePath(QStringLiteral("install/") + relative);
    }
    bool startConsole();
    bool logIn();
    bool home();
    bool startLowerLimbTraining(const QString &modeButton);
    bool discardReport();
    bool trainUnassigned();
    bool startFesCycling();
    bool startPureFes();
    bool enterBciScene(int trainSeconds);
    // Until the scene's root property reads value (a tap lands a moment after it is sent).
    bool sceneReads(const QString &property, const QString &value);
    QString consoleLog() const;

    QTemporaryDir m_dir;
    std::unique_ptr<SimulatorProcess> m_trainer;
    std::unique_ptr<SimulatorProcess> m_hub;
    std::unique_ptr<SimulatorProcess> m_eeg;
    std::unique_ptr<RemoteConsole> m_console;
    // The console of this step has its FES-cycling channel set up.
    bool m_fesCyclingSetUp = false;
};

void TestMotionSafety::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_dir.isValid());
    // The installation (logs included) stays for a look when asked.
    if (qEnvironmentVariableIsSet("VELMORANT_KEEP_TEST_DIR")) {
        m_dir.setAutoRemove(false);
        qInfo().noquote() << "installation kept at" << m_dir.path();
    }
    QVERIFY(Installation::install(m_dir.filePath(QStringLiteral("install"))));

    QVERIFY(Installation::startDevices(path(QString()), m_trainer, m_hub));
    // The scene's link program is the test's own, on the scene's port; the
    // one the console starts listens elsewhere.
    m_eeg = std::make_unique<SimulatorProcess>(path(QStringLiteral("tools/eeg-link-sim")));
    QVERIFY(m_eeg->start({QStringLiteral("--period"), QStringLiteral("3600")}));
    QFile cmd(path(QStringLiteral("cmd.txt")));
    QVERIFY(cmd.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cmd.write("tools/eeg-link-sim --port 0\n");
    cmd.close();
}

void TestMotionSafety::init()
{
    QVERIFY(startConsole());
    QVERIFY(logIn());
}

// Whatever a step left behind: the console ends, the devices are back to rest.
void TestMotionSafety::cleanup()
{
    if (m_console && m_console->isRunning() && m_console->terminate() != 0)
        qWarning() << "the console did not end in order";
    for (const char *line : {"emergency off", "overspeed off", "replug"})
        m_trainer->command(QLatin1String(line));
    // The console's end switched the boxes off; a therapist switches them on.
    for (const char *line : {"replug", "on 1", "on 2", "on 3", "on 4"})
        m_hub->command(QLatin1String(line));
    // The cranks come to rest.
    QTest::qWait(1500);
}

void TestMotionSafety::cleanupTestCase()
{
    if (m_console && m_console->isRunning())
        m_console->terminate();
    m_eeg.reset();
    m_trainer.reset();
    m_hub.reset();
}

bool TestMotionSafety::startConsole()
{
    m_fesCyclingSetUp = false;
    m_console = std::make_unique<RemoteConsole>();
    return m_console->start(path(QString()),
                            {QStringLiteral("DEMO_GAME_LOG=") + path(QStringLiteral("game.log"))});
}

bool TestMotionSafety::logIn()
{
    return m_console->run(QStringLiteral("shown LoginWidget")) &&
           m_console->run(QStringLiteral("type LoginWidget userName_LineEdit qtmv")) &&
           m_console->run(QStringLiteral("type LoginWidget password_LineEdit 482915")) &&
           m_console->run(QStringLiteral("click LoginWidget confirm_Btn")) &&
           m_console->run(QStringLiteral("gone LoginWidget")) &&
           m_console->run(QStringLiteral("shown TrainManager"));
}

QString TestMotionSafety::consoleLog() const
{
    QFile file(path(QStringLiteral("Velmorant.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Back to the home page with the title bar's back button, as often as it takes.
bool TestMotionSafety::home()
{
    for (int i = 0; i < 4; ++i) {
        if (m_console->run(QStringLiteral("text TrainManager bicycleTrain_Btn")))
            return true;
        m_console->run(QStringLiteral("click TitleWidget back1_Btn"));
    }
    return m_console->run(QStringLiteral("shown TrainManager"));
}

// From the home page: a lower-limb training in that mode with its game; start.
bool TestMotionSafety::startLowerLimbTraining(const QString &modeButton)
{
    const int from = m_trainer->logSize();
    const bool setUp = home() && m_console->run(QStringLiteral("click TrainManager bicycleTrain_Btn")) &&
                       m_console->run(QStringLiteral("click ArmOrLeg downLimp_Button")) &&
                       m_console->run(QStringLiteral("click ArmOrLeg ") + modeButton) &&
                       m_console->run(QStringLiteral("click ArmOrLeg confirm_Btn")) && trainUnassigned();
    if (!setUp)
        return false;
    if (!m_console->run(QStringLiteral("shown GameDisplayPage")) &&
        !m_console->run(QStringLiteral("shown GameDisplayPage")))
        return false;
    return m_console->run(QStringLiteral("click GameDisplayPage start_Btn")) &&
           m_trainer->waitForLog(QStringLiteral("EVENT start mode"), DeviceMs, from);
}

// No patient was chosen on this console: the training goes on as unassigned.
bool TestMotionSafety::trainUnassigned()
{
    if (!m_console->run(QStringLiteral("shown QuestionDialog")))
        return false;
    QTest::qWait(HumanMs);
    return m_console->run(QStringLiteral("click QuestionDialog cancel_Btn"));
}

// The report of a stopped training, read and not kept; the page closes with the game.
bool TestMotionSafety::discardReport()
{
    if (!m_console->run(QStringLiteral("shown ") + Reports))
        return false;
    QTest::qWait(HumanMs);
    if (!m_console->run(QStringLiteral("click ") + Reports + QStringLiteral(" noSave_Btn"))
        || !m_console->run(QStringLiteral("shown QuestionDialog")))
        return false;
    QTest::qWait(HumanMs);
    return m_console->run(QStringLiteral("click QuestionDialog confirm_Btn")) &&
           m_console->run(QStringLiteral("gone GameDisplayPage")) &&
           m_console->run(QStringLiteral("shown TrainManager"));
}

// An FES-cycling training of the lower limbs with box A's second channel on
// the left quadriceps (set up once, kept by the page), started. (The first
// channel's switch was set for pure FES, which the page keeps for both.)
bool TestMotionSafety::startFesCycling()
{
    if (!home() || !m_console->run(QStringLiteral("click TrainManager fesBicycleTrain_Btn")) ||
        !m_console->run(QStringLiteral("click ArmOrLeg downLimp_Button")) ||
        !m_console->run(QStringLiteral("click ArmOrLeg next_Btn")) ||
        !m_console->run(QStringLiteral("shown FesSetting")))
        return false;
    if (m_console->run(QStringLiteral("text FesSetting muscle_Label")) && !m_fesCyclingSetUp) {
        const int from = m_hub->logSize();
        const bool set = m_console->run(QStringLiteral("tap FesSetting channelA2_Widget")) &&
                         m_console->run(QStringLiteral("shown ChannelDialog")) &&
                         m_console->run(QStringLiteral("click ChannelDialog switch_Btn")) &&
                         m_console->run(QStringLiteral("click ChannelDialog guSiTouL_Btn")) &&
                         m_console->run(QStringLiteral("click ChannelDialog maxCurrentPlus_Btn")) &&
                         m_console->run(QStringLiteral("click ChannelDialog confirm_Btn")) &&
                         m_console->run(QStringLiteral("gone ChannelDialog")) &&
                         m_hub->waitForLog(QStringLiteral("EVENT crank box 1 ch 2"), DeviceMs, from);
        if (!set)
            return false;
        m_fesCyclingSetUp = true;
    }
    const int from = m_trainer->logSize();
    const int hubFrom = m_hub->logSize();
    if (!m_console->run(QStringLiteral("click FesSetting OK_Btn")) || !trainUnassigned())
        return false;
    if (!m_console->run(QStringLiteral("shown GameDisplayPage")) &&
        !m_console->run(QStringLiteral("shown GameDisplayPage")))
        return false;
    return m_console->run(QStringLiteral("click GameDisplayPage start_Btn")) &&
           m_trainer->waitForLog(QStringLiteral("EVENT start mode"), DeviceMs, from) &&
           m_hub->waitForLog(QStringLiteral("EVENT realtime box 1"), DeviceMs, hubFrom);
}

// A pure FES treatment with box A's first channel switched on, started.
bool TestMotionSafety::startPureFes()
{
    if (!home())
        return false;
    const bool set = m_console->run(QStringLiteral("click TrainManager fesTrain_Btn")) &&
                     m_console->run(QStringLiteral("shown FesSetting")) &&
                     m_console->run(QStringLiteral("tap FesSetting channelA1_Widget")) &&
                     m_console->run(QStringLiteral("shown ChannelOnlyDialog")) &&
                     m_console->run(QStringLiteral("click ChannelOnlyDialog switch_Btn")) &&
                     m_console->run(QStringLiteral("click ChannelOnlyDialog confirm_Btn")) &&
                     m_console->run(QStringLiteral("gone ChannelOnlyDialog"));
    const int from = m_hub->logSize();
    return set && m_console->run(QStringLiteral("click FesSetting OK_Btn")) &&
           m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 on"), DeviceMs, from);
}

// The BCI scene, connected to the test's link program; a movement lasts
// trainSeconds, and the targets flicker again a second after it.
bool TestMotionSafety::enterBciScene(int trainSeconds)
{
    if (!home() || !m_console->run(QStringLiteral("click TrainManager brain_Btn")) ||
        !m_console->run(QStringLiteral("click brainTrain startTrain")) ||
        !m_console->run(QStringLiteral("shown eyeTrainWidget")))
        return false;
    for (int i = 0; i < 100; ++i) {
        if (m_console->run(QStringLiteral("scene eyeTrainWidget bConnect")) &&
            m_console->lastText() == QLatin1String("true"))
            break;
        QTest::qWait(100);
    }
    return m_console->lastText() == QLatin1String("true") &&
           m_console->run(QStringLiteral("sceneset eyeTrainWidget trainSeconds %1").arg(trainSeconds)) &&
           m_console->run(QStringLiteral("sceneset eyeTrainWidget responseTime 1"));
}

bool TestMotionSafety::sceneReads(const QString &property, const QString &value)
{
    for (int i = 0; i < 50; ++i) {
        if (m_console->run(QStringLiteral("scene eyeTrainWidget ") + property) &&
            m_console->lastText() == value)
            return true;
        QTest::qWait(100);
    }
    return false;
}

// ---------------------------------------------------------------- trainings

// A paused training shows its stop: it ends without the motor moving again.
void TestMotionSafety::pausedTrainingCanBeStopped()
{
    QVERIFY(startLowerLimbTraining(QStringLiteral("passive1_Button")));
    int from = m_trainer->logSize();
    REMOTE("click GameDisplayPage pause_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT pause"), DeviceMs, from));
    QTest::qWait(HumanMs);
    from = m_trainer->logSize();
    REMOTE("click GameDisplayPage stop_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT stop"), DeviceMs, from));
    QCOMPARE(countOf(m_trainer->log(), QStringLiteral("EVENT continue"), from), 0);
    QVERIFY(discardReport());
}

// The trainer's cable is pulled during a training: no box stands between the
// therapist and the stop button, and the stop reaches the trainer as soon as
// the cable is back.
void TestMotionSafety::stopWhileTrainerUnplugged()
{
    QVERIFY(startLowerLimbTraining(QStringLiteral("passive1_Button")));
    m_trainer->command(QStringLiteral("unplug"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT unplugged")));
    REMOTE("shown trainerSilent_Frame");
    QTest::qWait(HumanMs);
    const int notes = m_console->notes().size();
    REMOTE("click GameDisplayPage stop_Btn");
    QVERIFY2(m_console->notes().size() == notes, qPrintable(m_console->notes().join(QLatin1Char('\n'))));
    REMOTE("gone QMessageBox");
    REMOTE("shown " + Reports);

    const int from = m_trainer->logSize();
    m_trainer->command(QStringLiteral("replug"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT replugged"), DeviceMs, from));
    QVERIFY2(m_trainer->waitForLog(QStringLiteral("EVENT stop"), DeviceMs, from),
             qPrintable(m_trainer->log().mid(from)));
    QVERIFY(discardReport());
}

// A runaway with no training: the trainer is stopped, and no report of an
// earlier training comes back. During a training under the emergency
// button, the over-speed countdown stops nothing more and shows no report.
void TestMotionSafety::overSpeedWithoutTrainingAndUnderEmergency()
{
    QVERIFY(home());
    // Past the console's first seconds, when a trainer moving on its own is
    // stopped as one left running by a console that crashed.
    QTest::qWait(15000);
    int from = m_trainer->logSize();
    m_trainer->command(QStringLiteral("overspeed on"));
    REMOTE("shown QuitBySpeedDialog");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT stop"), DeviceMs, from));
    // A motor still running away after the stop would raise the prompt again.
    m_trainer->command(QStringLiteral("overspeed off"));
    QTest::qWait(HumanMs);
    REMOTE("gone " + Reports);
    REMOTE("gone QuitBySpeedDialog");
    REMOTE("click NoticeDialog confirm_Btn");
    REMOTE("gone NoticeDialog");

    QVERIFY(startLowerLimbTraining(QStringLiteral("passive1_Button")));
    m_trainer->command(QStringLiteral("overspeed on"));
    REMOTE("shown QuitBySpeedDialog");
    m_trainer->command(QStringLiteral("emergency on"));
    REMOTE("shown EmergencyStopDialog");
    REMOTE("gone QuitBySpeedDialog");
    // Past the over-speed countdown.
    QTest::qWait(7000);
    REMOTE("gone " + Reports);
    REMOTE("gone QuitBySpeedDialog");
    from = m_trainer->logSize();
    m_trainer->command(QStringLiteral("overspeed off"));
    m_trainer->command(QStringLiteral("emergency off"));
    REMOTE("gone EmergencyStopDialog");
    // The stopped training's report follows the release.
    QVERIFY(discardReport());
    QTest::qWait(HumanMs);
    QCOMPARE(countOf(m_trainer->log(), QStringLiteral("EVENT start"), from), 0);
}

// ---------------------------------------------------------------- FES

// A pure FES treatment under the emergency button: the channel goes off at
// once and the page shows the treatment over; nothing switches it on again
// when the button is released.
void TestMotionSafety::pureFesUnderEmergency()
{
    QVERIFY(startPureFes());
    REMOTE("expect FesSetting OK_Btn 结束");
    QTest::qWait(HumanMs);

    const int from = m_hub->logSize();
    m_trainer->command(QStringLiteral("emergency on"));
    REMOTE("shown EmergencyStopDialog");
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 off"), DeviceMs, from));
    REMOTE("expect FesSetting OK_Btn 开始");
    QTest::qWait(HumanMs);
    m_trainer->command(QStringLiteral("emergency off"));
    REMOTE("gone EmergencyStopDialog");
    QTest::qWait(HumanMs);
    QCOMPARE(countOf(m_hub->log(), QStringLiteral(" on"), from), 0);
}

// The hub's cable is pulled during a treatment: the page shows it over and
// the boxes away, the console does not spin on the dead line, and when the
// hub is back every channel of every box is switched off first.
void TestMotionSafety::fesHubPulledAndBack()
{
    int from = m_hub->logSize();
    QVERIFY(startPureFes());
    const int logFrom = consoleLog().size();
    m_hub->command(QStringLiteral("unplug"));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT unplugged"), DeviceMs, from));
    REMOTE("expect FesSetting OK_Btn 开始");
    REMOTE("shown deviceLink_Label");
    QTest::qWait(3000);
    QCOMPARE(countOf(consoleLog(), QStringLiteral("FES link device gone"), logFrom), 1);

    from = m_hub->logSize();
    m_hub->command(QStringLiteral("replug"));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT scan"), DeviceMs, from));
    const QString back = m_hub->log().mid(from);
    for (int box = 1; box <= 4; ++box)
        for (int channel = 1; channel <= 2; ++channel)
            QVERIFY2(
                back.indexOf(QStringLiteral("EVENT switch box %1 channel %2 off").arg(box).arg(channel)) <
                    back.indexOf(QStringLiteral("EVENT scan")),
                qPrintable(back));
    REMOTE("gone deviceLink_Label");
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT connect box 1"), DeviceMs, from));
}

// FES cycling: the third spasm stops the trainer and the boxes at once (no
// record reaches a box while its prompt is read) and its confirm resumes
// nothing; an emergency switches the boxes off.
void TestMotionSafety::fesCyclingThirdSpasmAndEmergency()
{
    QVERIFY(startFesCycling());
    for (int spasm = 1; spasm <= 3; ++spasm) {
        const int from = m_trainer->logSize();
        m_trainer->command(QStringLiteral("spasm"));
        REMOTE("shown SpasmTipsDialog");
        if (spasm == 3) {
            QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT stop"), DeviceMs, from));
            // While the prompt is read nothing more reaches the boxes.
            QTest::qWait(HumanMs);
            const QTime stopped = timesOf(m_trainer->log(), QStringLiteral("EVENT stop"), from).first();
            const QList<QTime> records = timesOf(m_hub->log(), QStringLiteral("EVENT realtime"));
            QVERIFY2(records.isEmpty() || records.last().msecsTo(stopped) > -200,
                     qPrintable(records.last().toString(QStringLiteral("hh:mm:ss.zzz"))));
        } else {
            QTest::qWait(HumanMs);
        }
        REMOTE("click SpasmTipsDialog confirm_Btn");
        REMOTE("gone SpasmTipsDialog");
        if (spasm < 3)
            QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT spasm resume"), DeviceMs, from));
        else
            QCOMPARE(countOf(m_trainer->log(), QStringLiteral("EVENT spasm resume"), from), 0);
    }
    QVERIFY(discardReport());

    QVERIFY(startFesCycling());
    const int hubFrom = m_hub->logSize();
    m_trainer->command(QStringLiteral("emergency on"));
    REMOTE("shown EmergencyStopDialog");
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 off"), DeviceMs, hubFrom));
    const int after = m_hub->logSize();
    QTest::qWait(HumanMs);
    QCOMPARE(countOf(m_hub->log(), QStringLiteral("EVENT realtime"), after), 0);
    m_trainer->command(QStringLiteral("emergency off"));
    REMOTE("gone EmergencyStopDialog");
    QVERIFY(discardReport());
    // The set-up page takes a second start only once its waiting screen's time is over.
    QTest::qWait(5000);
}

// The GUI thread held for seconds (a database that does not answer, a flood
// of input) during an FES-cycling training: the heartbeat and the records to
// the boxes go on, and an emergency switches the boxes off before the GUI
// thread is back.
void TestMotionSafety::frozenGuiDelaysNoSafety()
{
    QVERIFY(startFesCycling());
    const int trainerFrom = m_trainer->logSize();
    const int hubFrom = m_hub->logSize();
    const QTime frozen = QTime::currentTime();
    m_console->post(QStringLiteral("freeze 5000"));
    QTest::qWait(2000);
    m_trainer->command(QStringLiteral("emergency on"));
    QVERIFY2(m_console->wait(QStringLiteral("freeze")), qPrintable(m_console->lastError()));
    const QTime thawed = QTime::currentTime();
    const auto during = [&](const QList<QTime> &times) {
        int count = 0;
        for (const QTime &time : times)
            count += frozen.msecsTo(time) > 500 && time.msecsTo(thawed) > 500 ? 1 : 0;
        return count;
    };
    QVERIFY2(during(timesOf(m_trainer->log(), QStringLiteral("RX AB 04 05"), trainerFrom)) >= 3,
             qPrintable(m_trainer->log().mid(trainerFrom)));
    QVERIFY(during(timesOf(m_hub->log(), QStringLiteral("EVENT realtime box 1"), hubFrom)) >= 5);
    QCOMPARE(during(timesOf(m_hub->log(), QStringLiteral("EVENT switch box 1 channel 1 off"), hubFrom)), 1);
    REMOTE("shown EmergencyStopDialog");
    m_trainer->command(QStringLiteral("emergency off"));
    REMOTE("gone EmergencyStopDialog");
    QVERIFY(discardReport());
}

// ---------------------------------------------------------------- BCI

// Paused, the scene starts nothing (its test buttons included); its stop
// control ends a running movement.
void TestMotionSafety::bciPausedStartsNothingAndStops()
{
    QVERIFY(enterBciScene(30));
    REMOTE("qml eyeTrainWidget mainButton");
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("1")));
    REMOTE("qml eyeTrainWidget mainButton");
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("2")));
    int from = m_trainer->logSize();
    REMOTE("qml eyeTrainWidget testButton1");
    QTest::qWait(HumanMs);
    QCOMPARE(countOf(m_trainer->log(), QStringLiteral("EVENT start"), from), 0);

    REMOTE("qml eyeTrainWidget mainButton");
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("1")));
    m_eeg->command(QStringLiteral("target 1"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT start mode 0 part 1"), DeviceMs, from));
    QTest::qWait(HumanMs);
    from = m_trainer->logSize();
    REMOTE("qml eyeTrainWidget stopButton");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT stop"), DeviceMs, from));
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("0")));
}

// Leaving the scene during a movement stops the trainer at once, and the
// hidden scene never starts it again, whatever the link program reports.
void TestMotionSafety::bciLeftPageStopsAndStaysStopped()
{
    QVERIFY(enterBciScene(30));
    REMOTE("qml eyeTrainWidget mainButton");
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("1")));
    int from = m_trainer->logSize();
    m_eeg->command(QStringLiteral("target 0"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT start mode 0 part 0"), DeviceMs, from));
    from = m_trainer->logSize();
    QVERIFY(home());
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT stop"), 3000, from));
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(1500);
        m_eeg->command(QStringLiteral("target 1"));
    }
    QTest::qWait(HumanMs);
    QCOMPARE(countOf(m_trainer->log(), QStringLiteral("EVENT start"), from), 0);
}

// An emergency during a BCI movement: the scene is told and shows it; after
// the release nothing moves the trainer until the therapist starts again.
void TestMotionSafety::bciEmergencyCancels()
{
    QVERIFY(enterBciScene(3));
    REMOTE("qml eyeTrainWidget mainButton");
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("1")));
    int from = m_trainer->logSize();
    m_eeg->command(QStringLiteral("target 2"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT start mode 4 part 2"), DeviceMs, from));
    m_trainer->command(QStringLiteral("emergency on"));
    REMOTE("shown EmergencyStopDialog");
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("0")));
    REMOTE("scene eyeTrainWidget stoppedText");
    QCOMPARE(m_console->lastText(), QStringLiteral("急停按钮已按下，训练已停止"));
    QTest::qWait(HumanMs);
    from = m_trainer->logSize();
    m_trainer->command(QStringLiteral("emergency off"));
    REMOTE("gone EmergencyStopDialog");
    // Longer than a movement and the pause after it.
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(1500);
        m_eeg->command(QStringLiteral("target 1"));
    }
    QTest::qWait(HumanMs);
    QCOMPARE(countOf(m_trainer->log(), QStringLiteral("EVENT start"), from), 0);
}

// ---------------------------------------------------------------- the console ends

// Quit (as the system asks) during a BCI movement: the trainer gets its stop
// before the console is gone, and the boxes are switched off.
void TestMotionSafety::quitDuringBciMovement()
{
    QVERIFY(enterBciScene(60));
    REMOTE("qml eyeTrainWidget mainButton");
    QVERIFY(sceneReads(QStringLiteral("phase"), QStringLiteral("1")));
    const int from = m_trainer->logSize();
    const int hubFrom = m_hub->logSize();
    m_eeg->command(QStringLiteral("target 1"));
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT start mode 0 part 1"), DeviceMs, from));
    QCOMPARE(m_console->terminate(), 0);
    QVERIFY2(m_trainer->waitForLog(QStringLiteral("EVENT stop"), 5000, from),
             qPrintable(m_trainer->log().mid(from)));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT closeall"), 5000, hubFrom));
}

// A console killed during a training leaves the trainer running; the next
// console stops it as soon as it hears it, and tells the therapist.
void TestMotionSafety::crashedConsoleLeavesNoMotion()
{
    QVERIFY(startLowerLimbTraining(QStringLiteral("passive1_Button")));
    QTest::qWait(HumanMs);
    m_console->kill();
    const int from = m_trainer->logSize();
    QTest::qWait(HumanMs);
    QCOMPARE(countOf(m_trainer->log(), QStringLiteral("EVENT stop"), from), 0);

    // The new console stops the trainer and switches every channel of every box off.
    const int hubFrom = m_hub->logSize();
    QVERIFY(startConsole());
    QVERIFY2(m_trainer->waitForLog(QStringLiteral("EVENT stop"), DeviceMs, from),
             qPrintable(m_trainer->log().mid(from)));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 4 channel 2 off"), DeviceMs, hubFrom));
    for (int box = 1; box <= 4; ++box)
        for (int channel = 1; channel <= 2; ++channel)
            QVERIFY(m_hub->log().indexOf(QStringLiteral("EVENT switch box %1 channel %2 off").arg(box).arg(channel),
                                         hubFrom) >= 0);
    REMOTE("expect NoticeDialog noticeMsg_Label "
           "控制台启动时训练器仍在运动，已向训练器发送停止指令。请查看患者和训练器。");
    QTest::qWait(HumanMs);
    REMOTE("click NoticeDialog confirm_Btn");
    QVERIFY(logIn());
    QCOMPARE(m_console->terminate(), 0);
}

QTEST_MAIN(TestMotionSafety)
#include "tst_motionsafety.moc"
