// The whole console end to end, as a therapist uses it, under a real X server:
// the installation laid out by `cmake --install`, the installed console run as
// a program of its own with the simulated trainer and FES hub on
// pseudo-terminals, the demo game started by the console, and the simulated
// EEG link program started from cmd.txt. The console is driven through its
// widgets by their names (the remote hand loaded into it); the test checks
// what the trainer, the hub and the game received and what the database holds.
//
// The steps build on each other and run in order: log in; create and select
// a patient; a training with a game (start, speed and resistance changed,
// pause, resume, a spasm confirmed, stop, report saved); the record listed,
// reopened and exported as PDF; FES cycling with two channels; a BCI training
// started by a recognised target; an emergency stop during a training.

#include "installation.h"
#include "remoteconsole.h"
#include "simulatorprocess.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs one command of the remote hand; a failure ends the test step with its reason.
#define REMOTE(command)                                                                                                \
    QVERIFY2(m_console.run(command), qPrintable(m_console.lastError()))

namespace {

constexpr int DeviceMs = 15000;
// A therapist reads a prompt before answering it.
constexpr int HumanMs = 2000;
const QString Reports = QStringLiteral("TrainReport|TrainReportTwoThree|TrainReportThreeTwo|TrainReportTwoTwo");

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void logIn();
    void newPatientCreatedAndSelected();
    void trainingWithGameSavedWithItsReport();
    void recordListedReopenedAndExported();
    void fesCyclingWithTwoChannels();
    void pureFesKeptRunningOffItsPage();
    void bciTrainingStartedByRecognisedTarget();
    void emergencyStopDuringTraining();
    void consoleEndsInOrder();

private:
    QString path(const QString &relative) const { return m_dir.filePath(QStringLiteral("install/") + relative); }
    // Rows of a statement on the installation's database (read only, beside the console).
    QList<QVariantList> rows(const QString &statement);
    // What the game received: one JSON object per datagram.
    QList<QJsonObject> gameReceived(int from = 0);
    int gameStateCount(int state);
    bool waitForGame(const std::function<bool()> &condition);
    bool home();
    bool startLowerLimbTraining(const QString &modeButton);

    QTemporaryDir m_dir;
    std::unique_ptr<SimulatorProcess> m_trainer;
    std::unique_ptr<SimulatorProcess> m_hub;
    RemoteConsole m_console;
    QString m_patientId;
};

void TestEndToEnd::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_dir.isValid());
    QVERIFY(Installation::install(m_dir.filePath(QStringLiteral("install"))));

    QVERIFY(Installation::startDevices(path(QString()), m_trainer, m_hub));
    // The link program recognises the lower limbs' target one second after
    // stimulation starts, and keeps its own log.
    QFile cmd(path(QStringLiteral("cmd.txt")));
    QVERIFY(cmd.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cmd.write("tools/eeg-link-sim --period 1 --targets 1 --log tools/eeg-link-sim.log\n");
    cmd.close();

    QVERIFY(m_console.start(path(QString()), {QStringLiteral("DEMO_GAME_LOG=") + path(QStringLiteral("game.log"))}));
}

void TestEndToEnd::cleanupTestCase()
{
    if (m_console.isRunning())
        m_console.terminate();
    m_trainer.reset();
    m_hub.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("e2e"));
}

QList<QVariantList> TestEndToEnd::rows(const QString &statement)
{
    QList<QVariantList> result;
    {
        QSqlDatabase db = QSqlDatabase::contains(QStringLiteral("e2e"))
            ? QSqlDatabase::database(QStringLiteral("e2e"))
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e"));
        db.setDatabaseName(path(QStringLiteral("DependFile/DBFile/Velmo.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.isOpen() && !db.open())
            return result;
        QSqlQuery query(db);
        if (!query.exec(statement))
            return result;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            result << row;
        }
    }
    return result;
}

QList<QJsonObject> TestEndToEnd::gameReceived(int from)
{
    QList<QJsonObject> messages;
    QFile log(path(QStringLiteral("game.log")));
    if (!log.open(QIODevice::ReadOnly))
        return messages;
    const QList<QByteArray> lines = log.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("RX "))
            messages << QJsonDocument::fromJson(line.mid(3)).object();
    }
    return messages.mid(from);
}

int TestEndToEnd::gameStateCount(int state)
{
    int count = 0;
    for (const QJsonObject &message : gameReceived()) {
        if (message.value(QStringLiteral("MsgID")).toInt() == 2
            && message.value(QStringLiteral("GameState")).toInt(-1) == state)
            ++count;
    }
    return count;
}

bool TestEndToEnd::waitForGame(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, DeviceMs);
}

// From the home page: a lower-limb training in that mode with the set-up
// page's game; the waiting screen, the game started and embedded, its "3",
// the run page; start, and the trainer runs.
bool TestEndToEnd::startLowerLimbTraining(const QString &modeButton)
{
    const int from = m_trainer->logSize();
    const bool setUp = m_console.run(QStringLiteral("click TrainManager bicycleTrain_Btn"))
        && m_console.run(QStringLiteral("click ArmOrLeg downLimp_Button"))
        && m_console.run(QStringLiteral("click ArmOrLeg ") + modeButton)
        && m_console.run(QStringLiteral("click ArmOrLeg confirm_Btn"));
    if (!setUp)
        return false;
    if (!m_console.run(QStringLiteral("shown GameDisplayPage")) && !m_console.run(QStringLiteral("shown GameDisplayPage")))
        return false;
    return m_console.run(QStringLiteral("click GameDisplayPage start_Btn"))
        && m_trainer->waitForLog(QStringLiteral("EVENT start mode"), DeviceMs, from);
}

// Back to the home page with the title bar's back button, as often as it takes.
bool TestEndToEnd::home()
{
    for (int i = 0; i < 4; ++i) {
        if (m_console.run(QStringLiteral("text TrainManager bicycleTrain_Btn")))
            return true;
        m_console.run(QStringLiteral("click TitleWidget back1_Btn"));
    }
    return m_console.run(QStringLiteral("shown TrainManager"));
}

void TestEndToEnd::logIn()
{
    REMOTE("shown LoginWidget");
    REMOTE("type LoginWidget userName_LineEdit qtmv");
    REMOTE("type LoginWidget password_LineEdit 482915");
    REMOTE("click LoginWidget confirm_Btn");
    REMOTE("gone LoginWidget");
    REMOTE("shown TrainManager");
}

void TestEndToEnd::newPatientCreatedAndSelected()
{
    REMOTE("click TrainManager user_Btn");
    REMOTE("shown UserManager");
    REMOTE("click UserManager newUser_Btn");
    REMOTE("shown UserDialog");
    REMOTE("text UserDialog ID_LineEdit");
    m_patientId = m_console.lastText();
    QVERIFY(m_patientId.toUInt() >= 100000);
    REMOTE("type UserDialog name_LineEdit 李四");
    REMOTE("combo UserDialog sex_ComboBox 1");
    REMOTE("type UserDialog phone_LineEdit 13800001234");
    REMOTE("click UserDialog save_Btn");
    REMOTE("expect NoticeDialog noticeMsg_Label 添加成功");
    QTest::qWait(HumanMs);
    REMOTE("click NoticeDialog confirm_Btn");
    REMOTE("gone UserDialog");

    // The newest patient heads the list; tap it and select it.
    REMOTE("cell UserManager user_TableWidget 0 0");
    REMOTE("click UserManager selectUser_Btn");
    REMOTE("expect SelectUserDialog userMessage_Label 李四  女  " + m_patientId);
    REMOTE("click SelectUserDialog confirm_Btn");
    REMOTE("gone SelectUserDialog");
    REMOTE("expect TitleWidget user_Btn 李四");

    const QList<QVariantList> patient = rows(QStringLiteral("select name, sex, phone from PatientTable where ID = ")
                                             + m_patientId);
    QCOMPARE(patient.size(), 1);
    QCOMPARE(patient.first(), (QVariantList{QStringLiteral("李四"), 1, QStringLiteral("13800001234")}));
}

void TestEndToEnd::trainingWithGameSavedWithItsReport()
{
    QVERIFY(home());
    int from = m_trainer->logSize();
    QVERIFY(startLowerLimbTraining(QStringLiteral("activePassive1_Button")));
    QVERIFY(waitForGame([this] { return gameStateCount(1) >= 1; }));
    QVERIFY(waitForGame([this] {
        for (const QJsonObject &message : gameReceived()) {
            if (message.value(QStringLiteral("MsgID")).toInt() == 1 && message.value(QStringLiteral("speed")).toDouble() > 0)
                return true;
        }
        return false;
    }));
    REMOTE("text GameDisplayPage upSpeed_Label");
    const int speed = m_console.lastText().toInt();
    REMOTE("click GameDisplayPage upSpeedPlus_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT speed %1").arg(speed + 1), DeviceMs, from));
    REMOTE("text GameDisplayPage upForce_Label");
    const int force = m_console.lastText().toInt();
    REMOTE("click GameDisplayPage upForcePlus_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT resistance %1").arg(force + 1), DeviceMs, from));

    from = m_trainer->logSize();
    REMOTE("click GameDisplayPage pause_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT pause"), DeviceMs, from));
    QTest::qWait(HumanMs);
    REMOTE("click GameDisplayPage start_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT continue"), DeviceMs, from));

    // A spasm: the prompt, read and confirmed; the trainer resumes.
    from = m_trainer->logSize();
    m_trainer->command(QStringLiteral("spasm"));
    REMOTE("shown SpasmTipsDialog");
    QTest::qWait(HumanMs);
    REMOTE("click SpasmTipsDialog confirm_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT spasm resume direction"), DeviceMs, from));
    REMOTE("gone SpasmTipsDialog");

    // Stop: the report, saved; the game is told to stop; home.
    from = m_trainer->logSize();
    REMOTE("click GameDisplayPage stop_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT stop"), DeviceMs, from));
    REMOTE("shown " + Reports);
    REMOTE("expect " + Reports + " spasmTimes_Label 1");
    QTest::qWait(HumanMs);
    REMOTE("click " + Reports + " save_Btn");
    REMOTE("expect NoticeDialog noticeMsg_Label 报告保存成功");
    REMOTE("click NoticeDialog confirm_Btn");
    REMOTE("gone GameDisplayPage");
    QVERIFY(waitForGame([this] { return gameStateCount(0) >= 1; }));
    REMOTE("shown TrainManager");

    const QString patient = QStringLiteral(" where ID = ") + m_patientId;
    const QList<QVariantList> records = rows(QStringLiteral("select startTimeStr, bodyPart from TrainRecordTable") + patient);
    QCOMPARE(records.size(), 1);
    const QList<QVariantList> reports = rows(QStringLiteral("select startTimeStr, spasmTimes, name from TrainReportTable")
                                             + patient);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().at(0), records.first().at(0));
    QCOMPARE(reports.first().at(1).toInt(), 1);
    QCOMPARE(reports.first().at(2).toString(), QStringLiteral("李四"));
    const QList<QVariantList> params = rows(QStringLiteral("select trainSpeed, trainResistance from TrainParamTable")
                                            + patient);
    QCOMPARE(params.size(), 1);
    QCOMPARE(params.first(), (QVariantList{speed + 1, force + 1}));
}

void TestEndToEnd::recordListedReopenedAndExported()
{
    REMOTE("click TrainManager user_Btn");
    REMOTE("cell UserManager user_TableWidget 0 0");
    REMOTE("expect TrainRecord name_Label 李四");
    REMOTE("expect TrainRecord trainRecordIndexPage_Label 1/1");
    // Open the record's report (the "view" column): view only.
    REMOTE("cell TrainRecord trainRecord_TableWidget 0 5");
    REMOTE("shown " + Reports);
    REMOTE("expect " + Reports + " name_Label 李四");
    REMOTE("expect " + Reports + " spasmTimes_Label 1");
    QVERIFY(!m_console.run(QStringLiteral("click ") + Reports + QStringLiteral(" save_Btn")));

    const QString pdf = m_dir.filePath(QStringLiteral("report.pdf"));
    REMOTE("click " + Reports + " import_Btn");
    REMOTE("shown ExportFileDialog");
    REMOTE("type ExportFileDialog fileName_LineEdit " + pdf);
    QTest::qWait(HumanMs);
    REMOTE("click ExportFileDialog save_Btn");
    REMOTE("expect NoticeDialog noticeMsg_Label 报告导出成功");
    REMOTE("click NoticeDialog confirm_Btn");
    REMOTE("gone " + Reports);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 10000);
}

void TestEndToEnd::fesCyclingWithTwoChannels()
{
    // The link to the hub opened at start-up; the settings page's FES-box
    // group says so and shows the boxes.
    QVERIFY(home());
    REMOTE("click TrainManager setting_Btn");
    REMOTE("expect SettingWidget OpenFES_Btn 已启用");
    REMOTE("click SettingWidget FESConfig_Btn");
    REMOTE("shown FesControlDialog");
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT connect box 1"), DeviceMs));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT connect box 2"), DeviceMs));
    REMOTE("click FesControlDialog close_Btn");
    QVERIFY(home());

    REMOTE("click TrainManager fesBicycleTrain_Btn");
    REMOTE("click ArmOrLeg downLimp_Button");
    REMOTE("click ArmOrLeg next_Btn");
    REMOTE("shown FesSetting");
    // Box A's first channel on the left quadriceps, box B's first channel
    // (the third tile) on the right one.
    const struct {
        const char *tile;
        const char *muscle;
        const char *crank;
    } channels[] = {{"channelA1_Widget", "guSiTouL_Btn", "EVENT crank box 1 ch 1"},
                    {"channelA3_Widget", "guSiTouR_Btn", "EVENT crank box 2 ch 1"}};
    for (const auto &channel : channels) {
        const int from = m_hub->logSize();
        REMOTE(QStringLiteral("tap FesSetting ") + channel.tile);
        REMOTE("shown ChannelDialog");
        // A tile starts switched off: switch the channel on.
        REMOTE("click ChannelDialog switch_Btn");
        REMOTE(QStringLiteral("click ChannelDialog ") + channel.muscle);
        for (int i = 0; i < 3; ++i)
            REMOTE("click ChannelDialog maxCurrentPlus_Btn");
        QTest::qWait(HumanMs);
        REMOTE("click ChannelDialog confirm_Btn");
        REMOTE("gone ChannelDialog");
        QVERIFY2(m_hub->waitForLog(QString::fromLatin1(channel.crank), DeviceMs, from), qPrintable(m_hub->log().mid(from)));
    }

    const int gameFrom = gameReceived().size();
    REMOTE("click FesSetting OK_Btn");
    if (!m_console.run(QStringLiteral("shown GameDisplayPage")))
        REMOTE("shown GameDisplayPage");
    const int hubFrom = m_hub->logSize();
    const int from = m_trainer->logSize();
    REMOTE("click GameDisplayPage start_Btn");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT start mode"), DeviceMs, from));
    // Every record goes to both stimulators and to the game.
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT realtime box 1"), DeviceMs, hubFrom));
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT realtime box 2"), DeviceMs, hubFrom));
    QCOMPARE(m_hub->log().indexOf(QStringLiteral("EVENT realtime box 3"), hubFrom), -1);
    QVERIFY(waitForGame([&] { return gameReceived(gameFrom).size() > 5; }));

    REMOTE("click GameDisplayPage stop_Btn");
    REMOTE("shown " + Reports);
    // 不保存 asks first: 返回报告 keeps the report, the second answer discards.
    REMOTE("click " + Reports + " noSave_Btn");
    REMOTE("shown QuestionDialog");
    QTest::qWait(HumanMs);
    REMOTE("click QuestionDialog cancel_Btn");
    REMOTE("gone QuestionDialog");
    REMOTE("shown " + Reports);
    REMOTE("click " + Reports + " close_Btn");
    REMOTE("shown QuestionDialog");
    QTest::qWait(HumanMs);
    REMOTE("click QuestionDialog confirm_Btn");
    REMOTE("gone GameDisplayPage");
    REMOTE("shown TrainManager");
    // Discarded: still the one record of the first training.
    QCOMPARE(rows(QStringLiteral("select * from TrainRecordTable where ID = ") + m_patientId).size(), 1);
}

// A pure FES treatment on A1: leaving its page asks; kept running it goes on
// while the home page shows it, and its stop there switches the channel off.
void TestEndToEnd::pureFesKeptRunningOffItsPage()
{
    QVERIFY(home());
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT connect box 1"), DeviceMs));
    REMOTE("click TrainManager fesTrain_Btn");
    REMOTE("shown FesSetting");
    const int configFrom = m_hub->logSize();
    REMOTE("tap FesSetting channelA1_Widget");
    REMOTE("shown ChannelOnlyDialog");
    REMOTE("click ChannelOnlyDialog switch_Btn");
    for (int i = 0; i < 3; ++i)
        REMOTE("click ChannelOnlyDialog maxCurrentPlus_Btn");
    QTest::qWait(HumanMs);
    REMOTE("click ChannelOnlyDialog confirm_Btn");
    REMOTE("gone ChannelOnlyDialog");
    const int from = m_hub->logSize();
    REMOTE("click FesSetting OK_Btn");
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 on"), DeviceMs, from));
    QVERIFY2(m_hub->log().indexOf(QStringLiteral("EVENT current box 1 channel 1 mA 3"), configFrom) > 0,
             qPrintable(m_hub->log().mid(configFrom)));

    REMOTE("click TitleWidget back1_Btn");
    REMOTE("shown QuestionDialog");
    QTest::qWait(HumanMs);
    REMOTE("click QuestionDialog cancel_Btn");
    REMOTE("shown TrainManager");
    QTest::qWait(HumanMs);
    QCOMPARE(m_hub->log().indexOf(QStringLiteral("EVENT switch box 1 channel 1 off"), from), -1);
    REMOTE("click TrainManager stop_Btn");
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT switch box 1 channel 1 off"), DeviceMs, from));
}

void TestEndToEnd::bciTrainingStartedByRecognisedTarget()
{
    REMOTE("click TrainManager brain_Btn");
    REMOTE("click brainTrain startTrain");
    REMOTE("shown eyeTrainWidget");
    const int from = m_trainer->logSize();
    const int hubFrom = m_hub->logSize();
    // Start the stimulation once the scene has found the link program.
    QVERIFY(QTest::qWaitFor([this] { return QFile::exists(path(QStringLiteral("tools/eeg-link-sim.log"))); }, DeviceMs));
    REMOTE("qml eyeTrainWidget mainButton");
    // The link program recognises the lower limbs: the trainer starts them.
    QVERIFY2(m_trainer->waitForLog(QStringLiteral("EVENT start mode 0 part 1"), DeviceMs, from),
             qPrintable(m_trainer->log().mid(from)));
    QFile linkLog(path(QStringLiteral("tools/eeg-link-sim.log")));
    QVERIFY(linkLog.open(QIODevice::ReadOnly));
    QVERIFY(linkLog.readAll().contains("RX START"));
    const int paused = m_trainer->logSize();
    REMOTE("qml eyeTrainWidget mainButton");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT pause"), DeviceMs, paused));
    // The FES-cycling training is over: the trainer's records stimulate nobody.
    QCOMPARE(m_hub->log().indexOf(QStringLiteral("EVENT realtime"), hubFrom), -1);
    QVERIFY(home());
}

void TestEndToEnd::emergencyStopDuringTraining()
{
    QVERIFY(startLowerLimbTraining(QStringLiteral("passive1_Button")));
    const int stopsBefore = gameStateCount(0);

    // The patient presses the emergency button: the dialog, the game stopped.
    m_trainer->command(QStringLiteral("emergency on"));
    REMOTE("shown EmergencyStopDialog");
    QVERIFY(waitForGame([&] { return gameStateCount(0) > stopsBefore; }));
    QTest::qWait(HumanMs);
    // No report while the button is held.
    REMOTE("gone " + Reports);
    // Released: the dialog goes, and the stopped training's report opens,
    // saying how it ended. The game, told to stop, answers and the run page
    // closes with it; nothing restarts the trainer.
    const int from = m_trainer->logSize();
    m_trainer->command(QStringLiteral("emergency off"));
    REMOTE("gone EmergencyStopDialog");
    REMOTE("expect " + Reports + " end_Label 急停结束");
    QTest::qWait(HumanMs);
    REMOTE("click " + Reports + " save_Btn");
    REMOTE("expect NoticeDialog noticeMsg_Label 报告保存成功");
    REMOTE("click NoticeDialog confirm_Btn");
    REMOTE("gone GameDisplayPage");
    REMOTE("shown TrainManager");
    QVERIFY(m_trainer->waitForLog(QStringLiteral("EVENT emergency off"), DeviceMs, from));
    QCOMPARE(m_trainer->log().indexOf(QStringLiteral("EVENT start"), from), -1);
    QCOMPARE(m_trainer->log().indexOf(QStringLiteral("EVENT continue"), from), -1);
    // Kept as ended by the emergency stop, in the record and in the report.
    QCOMPARE(rows(QStringLiteral("select endReason from TrainRecordTable where ID = ") + m_patientId
                  + QStringLiteral(" order by startTime")).last().value(0).toInt(),
             6); // ended by the emergency stop
    QCOMPARE(rows(QStringLiteral("select endReason from TrainReportTable where ID = ") + m_patientId
                  + QStringLiteral(" order by startTimeStr")).last().value(0).toInt(),
             6); // ended by the emergency stop
}

void TestEndToEnd::consoleEndsInOrder()
{
    const int from = m_hub->logSize();
    QCOMPARE(m_console.terminate(), 0);
    // The stimulators are switched off at the end.
    QVERIFY(m_hub->waitForLog(QStringLiteral("EVENT closeall"), DeviceMs, from));
    QCOMPARE(rows(QStringLiteral("select * from TrainRecordTable where ID = ") + m_patientId).size(), 2);
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
