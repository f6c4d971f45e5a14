#include "app/devices.h"
#include "comm/ccommunicateapi.h"
#include "data/currentuserdata.h"
#include "dialogcloser.h"
#include "framehelpers.h"
#include "game/gamecontrol.h"
#include "game/gamedatalink.h"
#include "game/gameendrule.h"
#include "manualclock.h"
#include "ptypair.h"
#include "settings/noticedialog.h"
#include "settings/quitbyspeeddialog.h"
#include "testinstalldir.h"
#include "trainingparams.h"
#include "training/gamedisplaypage.h"
#include "training/icemodule.h"
#include "whenmodal.h"

#include <QLabel>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

using TestFrames::RealTimeFrame;
using TestFrames::hex;
using TestTrainings::passiveLowerLimb;

namespace {
// Readouts the test never lets refresh.
constexpr int ManualClockMs = 3600 * 1000;
constexpr int OverSpeedTickMs = 20;
} // namespace

// The run page against the real serial transport: the test holds the far end
// of the pseudo-terminal and plays the controller frame by frame, and a UDP
// socket on the game's port plays the game.
class TestGameDisplayPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startPauseResumeStop();
    void speedQuestionAbove30_data();
    void speedQuestionAbove30();
    void resistanceBounds();
    void linkPictureFollowsReplies();
    void oneMinuteTrainingEndsAfterSixtyTicks();
    void remainingTimeInMinutesAndSeconds();
    void leftPanelFitsItsSections_data();
    void leftPanelFitsItsSections();
    void emergencyStopsTheTraining();
    void spasmsThenStop();
    void upperAndLowerWhileSpasmPromptOpen();
    void overSpeedWatch();
    void gameDataPerRecord();
    void burstReachesGameAndShowsItsLastRecord();
    void safetyRecordActsBeforeReadoutRefresh_data();
    void safetyRecordActsBeforeReadoutRefresh();
    void backAsksBeforeLeaving();
    void gameEndWithoutStop_data();
    void gameEndWithoutStop();

private:
    NoticeDialog *shownNotice() const;
    void startTraining(ST_BicycleParam param);
    void sendFrame(const QByteArray &frame);
    QList<QByteArray> consoleFrames(int waitMs = 300);
    QList<QByteArray> paramFrames(const QList<QByteArray> &frames);
    QList<QByteArray> gameMessages(int waitMs = 300);
    QLabel *label(const char *name) const { return m_page->findChild<QLabel *>(QLatin1String(name)); }
    // Seconds on the device side's clock, and what they make the page show.
    void passSeconds(int seconds);
    QPushButton *button(const char *name) const { return m_page->findChild<QPushButton *>(QLatin1String(name)); }

    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<PtyPair> m_controller;
    std::unique_ptr<QUdpSocket> m_game;
    std::unique_ptr<GameDisplayPage> m_page;
    std::unique_ptr<DialogCloser> m_closer;
    // The heartbeat's and the countdown's time, moved by the test.
    ManualClock *m_clock = nullptr;
};

void TestGameDisplayPage::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    m_controller = std::make_unique<PtyPair>(m_dir->filePath(QStringLiteral("ttyRunPage")));
    QVERIFY(m_controller->isOpen());
    QVERIFY(m_dir->useSerialController(m_controller->linkPath()));
    m_clock = new ManualClock;
    Devices::configure({m_clock, false});
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());

    m_game = std::make_unique<QUdpSocket>();
    QVERIFY(m_game->bind(QHostAddress(QHostAddress::LocalHost), 12000));

    ST_PatientMsg patient;
    patient.ID = 100001;
    patient.name = QStringLiteral("张三");
    patient.age = 45;
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    GameControl::getInstance()->setCurrentGameID(3);
    IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_CYCLING);
    IceModule::getInstance()->setTorqueLevel(2);
}

void TestGameDisplayPage::init()
{
    m_closer = std::make_unique<DialogCloser>();
    m_closer->answer(QStringLiteral("TrainReport"), QStringLiteral("noSave_Btn"),
                     {"trainTime_Label", "spasmTimes_Label"});
    for (const char *variant : {"TrainReportTwoTwo", "TrainReportTwoThree", "TrainReportThreeTwo"})
        m_closer->answer(QLatin1String(variant), QStringLiteral("noSave_Btn"), {"trainTime_Label", "spasmTimes_Label"});
    // 不保存 asks before the training is thrown away.
    m_closer->confirmDiscards();
    m_page = std::make_unique<GameDisplayPage>();
    m_page->overSpeedDialog()->setTickInterval(OverSpeedTickMs);
    m_page->show();
    consoleFrames(50);
    gameMessages(50);
}

void TestGameDisplayPage::cleanup()
{
    m_page.reset();
    m_closer.reset();
}

void TestGameDisplayPage::startTraining(ST_BicycleParam param)
{
    IceModule::getInstance()->setBicycleParam(param);
    button("start_Btn")->click();
    QCOMPARE(m_page->runState(), quint8(E_RUN_RUNNING));
}

void TestGameDisplayPage::passSeconds(int seconds)
{
    // What was asked of the device side is done first.
    QTest::qWait(20);
    for (int second = 0; second < seconds; ++second)
        m_clock->advance(1000);
    QTest::qWait(20);
}

void TestGameDisplayPage::sendFrame(const QByteArray &frame)
{
    QVERIFY(m_controller->write(frame));
}

QList<QByteArray> TestGameDisplayPage::consoleFrames(int waitMs)
{
    return TestFrames::hostFrames(m_controller->readAtLeast(1 << 20, waitMs));
}

QList<QByteArray> TestGameDisplayPage::paramFrames(const QList<QByteArray> &frames)
{
    QList<QByteArray> params;
    for (const QByteArray &frame : frames)
        if (frame.size() == 17 && quint8(frame.at(2)) == CMD_BICYCLE_PARAM)
            params << frame;
    return params;
}

QList<QByteArray> TestGameDisplayPage::gameMessages(int waitMs)
{
    QList<QByteArray> messages;
    QTest::qWait(waitMs);
    while (m_game->hasPendingDatagrams())
        messages << m_game->receiveDatagram().data();
    return messages;
}

void TestGameDisplayPage::startPauseResumeStop()
{
    startTraining(passiveLowerLimb());
    QList<QByteArray> params = paramFrames(consoleFrames());
    QCOMPARE(params.size(), 1);
    // controlState 1, lower limb, passive, torque level from the hub, direction, speed, resistance.
    QCOMPARE(params.first(), hex("AB 0D 01 01 01 00 01 02 02 00 00 01 0C 03 00 00 CD"));
    QVERIFY(gameMessages().contains(QByteArray("{\"GameState\":1,\"MsgID\":2}")));

    button("pause_Btn")->click();
    QCOMPARE(m_page->runState(), quint8(E_RUN_PAUSED));
    params = paramFrames(consoleFrames());
    QCOMPARE(params.size(), 1);
    QCOMPARE(quint8(params.first().at(3)), quint8(E_CONTROL_PAUSE));
    QVERIFY(gameMessages().contains(QByteArray("{\"GameState\":2,\"MsgID\":2}")));
    QVERIFY(button("start_Btn")->isVisible());

    button("start_Btn")->click();
    params = paramFrames(consoleFrames());
    QCOMPARE(params.size(), 1);
    QCOMPARE(quint8(params.first().at(3)), quint8(E_CONTROL_CONTINUE));

    button("stop_Btn")->click();
    QCOMPARE(m_page->runState(), quint8(E_RUN_STOPPED));
    params = paramFrames(consoleFrames());
    QCOMPARE(params.size(), 1);
    QCOMPARE(quint8(params.first().at(3)), quint8(E_CONTROL_STOP));
    // Passive lower-limb training: the report without balance and resistance figures.
    QCOMPARE(m_closer->count(QStringLiteral("TrainReportTwoThree")), 1);
    // The prescription row follows what the page showed at the stop.
    QCOMPARE(GameControl::getInstance()->getTrainParam().trainSpeed, 12);
    QCOMPARE(GameControl::getInstance()->getTrainParam().trainDirection, 1);
    const QList<QByteArray> messages = gameMessages();
    QVERIFY(messages.contains(QByteArray("{\"GameState\":0,\"MsgID\":2}")));
}

void TestGameDisplayPage::speedQuestionAbove30_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("sent");

    QTest::newRow("before start, cancelled") << false << "cancel_Btn" << "30" << true << false;
    QTest::newRow("before start, confirmed") << false << "confirm_Btn" << "31" << true << true;
    QTest::newRow("running: no question") << true << "cancel_Btn" << "31" << false << true;
}

void TestGameDisplayPage::speedQuestionAbove30()
{
    QFETCH(bool, running);
    QFETCH(QString, answer);
    m_closer->answer(QStringLiteral("ParamTipsDialog"), answer, {"tipMsg_Label"});
    ST_BicycleParam param = passiveLowerLimb();
    param.trainSpeed = 30;
    IceModule::getInstance()->setBicycleParam(param);
    if (running)
        button("start_Btn")->click();
    consoleFrames();

    button("upSpeedPlus_Btn")->click();
    QTEST(label("upSpeed_Label")->text(), "shown");
    const bool asked = m_closer->count(QStringLiteral("ParamTipsDialog")) == 1;
    QTEST(asked, "asked");
    if (asked)
        QCOMPARE(m_closer->seen().last().texts.value("tipMsg_Label"),
                 QStringLiteral("设定速度已超30r/min，确认使用该速度训练吗？"));
    const bool sent = consoleFrames().contains(hex("AB 04 02 02 1F 00 00 CD"));
    QTEST(sent, "sent");
}

void TestGameDisplayPage::resistanceBounds()
{
    ST_BicycleParam param = passiveLowerLimb();
    param.trainMode = E_MODE_ACTIVE_PASSIVE;
    param.trainResistance = 20;
    IceModule::getInstance()->setBicycleParam(param);
    consoleFrames();
    button("upForcePlus_Btn")->click();
    QCOMPARE(label("upForce_Label")->text(), QStringLiteral("20"));
    button("upForceMinus_Btn")->click();
    QCOMPARE(label("upForce_Label")->text(), QStringLiteral("19"));
    QVERIFY(consoleFrames().contains(hex("AB 04 02 01 13 00 00 CD")));

    param.trainResistance = 1;
    IceModule::getInstance()->setBicycleParam(param);
    button("upForceMinus_Btn")->click();
    QCOMPARE(label("upForce_Label")->text(), QStringLiteral("1"));
    const QList<QByteArray> frames = consoleFrames();
    for (const QByteArray &frame : frames)
        QVERIFY2(!(frame.size() == 8 && quint8(frame.at(2)) == CMD_CONTROL), frame.toHex(' ').constData());
}

void TestGameDisplayPage::linkPictureFollowsReplies()
{
    const auto connected = [this] { return label("wifiSignal_Label")->property("linkConnected").toBool(); };
    const auto window = [this](int replies) {
        for (int i = 0; i < replies; ++i)
            sendFrame(hex("BA 04 02 00 00 00 00 DC"));
        QTest::qWait(200);
        passSeconds(4);
    };
    // A silent controller: disconnected at the fourth heartbeat.
    window(0);
    QVERIFY(!connected());
    QCOMPARE(IceModule::getInstance()->isConnected(), quint8(0));
    QVERIFY(consoleFrames().count(hex("AB 04 05 00 00 00 00 CD")) >= 4);

    // Replies in a window show the link up; each window counts its own replies,
    // so two replies and then silence show it down at the end of the next window.
    window(2);
    QVERIFY(connected());
    QCOMPARE(IceModule::getInstance()->isConnected(), quint8(1));
    window(0);
    QVERIFY(!connected());
    QCOMPARE(IceModule::getInstance()->isConnected(), quint8(0));
    window(1);
    QVERIFY(connected());
}

void TestGameDisplayPage::oneMinuteTrainingEndsAfterSixtyTicks()
{
    ST_BicycleParam param = passiveLowerLimb(1);
    startTraining(param);
    consoleFrames();
    // The remaining time counts down in minutes and seconds.
    QCOMPARE(label("downRemainTime_Label")->text(), QStringLiteral("1:00"));
    passSeconds(1);
    QCOMPARE(label("downRemainTime_Label")->text(), QStringLiteral("0:59"));
    passSeconds(58);
    QCOMPARE(label("downRemainTime_Label")->text(), QStringLiteral("0:01"));
    QCOMPARE(m_closer->seen().size(), 0);
    passSeconds(1);
    // The time ran out: stop sent, the full report shown whatever the part.
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("TrainReport")), 1, 5000);
    QCOMPARE(m_closer->seen().last().texts.value("trainTime_Label"), QStringLiteral("1:00"));
    QCOMPARE(paramFrames(consoleFrames()).size(), 1);
    QCOMPARE(label("downRemainTime_Label")->text(), QStringLiteral("0:00"));
}

// Hours of training read as minutes past 60, the seconds always two digits.
void TestGameDisplayPage::remainingTimeInMinutesAndSeconds()
{
    ST_BicycleParam param = passiveLowerLimb(120);
    param.trainLimp = E_PART_UPPER_AND_LOWER;
    param.trainMode = E_MODE_PASSIVE_UPPER_AND_LOWER;
    startTraining(param);
    QCOMPARE(label("upRemainTime_Label")->text(), QStringLiteral("120:00"));
    passSeconds(61);
    QCOMPARE(label("upRemainTime_Label")->text(), QStringLiteral("118:59"));
    QCOMPARE(label("downRemainTime_Label")->text(), QStringLiteral("118:59"));
}

void TestGameDisplayPage::leftPanelFitsItsSections_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("lastSection");
    QTest::newRow("upper limb") << int(E_PART_UPPER_HORIZONTAL) << QStringLiteral("upLimp_GroupBox");
    QTest::newRow("vertical upper limb") << int(E_PART_UPPER_VERTICAL) << QStringLiteral("upLimp_GroupBox");
    QTest::newRow("lower limb") << int(E_PART_LOWER) << QStringLiteral("downLimp_GroupBox");
    QTest::newRow("upper and lower limb") << int(E_PART_UPPER_AND_LOWER) << QStringLiteral("downLimp_GroupBox");
}

// The left panel ends under its last limb box: no empty half of a card, and
// between two trainings of different parts it grows and shrinks with them.
void TestGameDisplayPage::leftPanelFitsItsSections()
{
    QFETCH(int, part);
    QFETCH(QString, lastSection);
    auto *panel = m_page->findChild<QWidget *>(QStringLiteral("leftPage_GroupBox"));
    for (int first : {int(E_PART_UPPER_AND_LOWER), int(E_PART_LOWER)}) {
        ST_BicycleParam param = passiveLowerLimb();
        param.trainLimp = quint8(first);
        IceModule::getInstance()->setBicycleParam(param);
        param.trainLimp = quint8(part);
        IceModule::getInstance()->setBicycleParam(param);
        const QWidget *last = panel->findChild<QWidget *>(lastSection);
        QVERIFY(last->isVisible());
        QCOMPARE(panel->height(), last->geometry().bottom() + 1 + 20);
        for (const QWidget *section : panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY(!section->isVisible() || section->geometry().bottom() <= last->geometry().bottom());
    }
}

void TestGameDisplayPage::emergencyStopsTheTraining()
{
    m_closer->answer(QStringLiteral("EmergencyStopDialog"), QStringLiteral("not-pressed"));
    startTraining(passiveLowerLimb());
    consoleFrames();
    gameMessages();
    QVERIFY(m_page->isCountingDown());

    const QByteArray pressed = RealTimeFrame().lowerSpeed(10).emergency(true).bytes();
    for (int i = 0; i < 5; ++i)
        sendFrame(pressed);
    QWidget *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = [] {
                                 for (QWidget *w : QApplication::topLevelWidgets())
                                     if (w->inherits("EmergencyStopDialog") && w->isVisible())
                                         return w;
                                 return static_cast<QWidget *>(nullptr);
                             }()) != nullptr,
                             5000);
    QTest::qWait(300);
    // Shown once, the game told to stop once. The controller stops by itself
    // and is told so once more, so that nothing it kept of the training can
    // resume it when the button is released.
    const QList<QByteArray> messages = gameMessages();
    QCOMPARE(messages.count(QByteArray("{\"GameState\":0,\"MsgID\":2}")), 1);
    const QList<QByteArray> params = paramFrames(consoleFrames());
    QCOMPARE(params.size(), 1);
    QCOMPARE(quint8(params.first().at(3)), quint8(E_CONTROL_STOP));
    QCOMPARE(IceModule::getInstance()->isEmergency(), quint8(1));
    QVERIFY(!m_page->isCountingDown());
    QCOMPARE(m_page->bicycleParam().controlState, quint8(E_CONTROL_STOP));
    // The training is over; a new one starts from the set-up.
    QCOMPARE(m_page->runState(), quint8(E_RUN_STOPPED));
    passSeconds(5);
    QVERIFY(paramFrames(consoleFrames()).isEmpty());

    sendFrame(RealTimeFrame().emergency(false).bytes());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 5000);
    QCOMPARE(IceModule::getInstance()->isEmergency(), quint8(0));
}

void TestGameDisplayPage::spasmsThenStop()
{
    m_closer->answer(QStringLiteral("SpasmTipsDialog"), QStringLiteral("confirm_Btn"), {"tips_Label"});
    startTraining(passiveLowerLimb());
    consoleFrames();

    const QStringList expected = {QStringLiteral("请注意发生1次痉挛!"), QStringLiteral("请注意发生2次痉挛!"),
                                  QStringLiteral("请注意发生3次痉挛,训练将停止!")};
    QList<QByteArray> resumes;
    for (int spasm = 0; spasm < 3; ++spasm) {
        sendFrame(RealTimeFrame().lowerSpeed(10).spasm(true).bytes());
        QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("SpasmTipsDialog")), spasm + 1, 5000);
        QTest::qWait(200);
        for (const QByteArray &frame : consoleFrames())
            if (frame.size() == 8 && quint8(frame.at(3)) == SUB_SPASM_RESUME)
                resumes << frame;
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("TrainReportTwoThree")), 1, 5000);
    QStringList shown;
    for (const DialogCloser::Seen &seen : m_closer->seen())
        if (seen.className == QLatin1String("SpasmTipsDialog"))
            shown << seen.texts.value("tips_Label");
    QCOMPARE(shown, expected);
    QCOMPARE(m_closer->seen().last().texts.value("spasmTimes_Label"), QStringLiteral("3"));
    // Each confirm resumes in the flipped direction: forward -> reverse -> forward. The third
    // spasm stopped the training: its confirm resumes nothing.
    QCOMPARE(resumes, (QList<QByteArray>{hex("AB 04 02 10 00 00 00 CD"), hex("AB 04 02 10 01 00 00 CD")}));
    QCOMPARE(m_page->runState(), quint8(E_RUN_STOPPED));
    // The page ends showing the reversed direction; the prescription keeps the one set.
    QCOMPARE(label("direction_Label")->text(), QStringLiteral("逆向"));
    QCOMPARE(GameControl::getInstance()->getTrainParam().trainDirection, 1);
}

// While the spasm prompt is open in an upper-and-lower training, the lower
// crank's speed counts as 0 for the whole record: readouts, balance rule and
// game message alike. The distance shown is both cranks' together, as the
// report gives it.
void TestGameDisplayPage::upperAndLowerWhileSpasmPromptOpen()
{
    ST_BicycleParam param = passiveLowerLimb();
    param.trainLimp = E_PART_UPPER_AND_LOWER;
    startTraining(param);
    gameMessages();
    QWidget *prompt = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("SpasmTipsDialog"))
            prompt = widget;
    QVERIFY(prompt);

    QHash<QString, QString> shown;
    QList<QByteArray> messages;
    bool checked = false;
    const QByteArray record = RealTimeFrame()
                                  .upperSpeed(20).lowerSpeed(30).upperBalance(70).lowerBalance(40)
                                  .upperDistance(10).lowerDistance(5).lowerPower(80)
                                  .bytes();
    whenModal(prompt, [&] {
        gameMessages();
        sendFrame(record);
        const bool arrived = QTest::qWaitFor([&] { return label("length_Label")->text() == QLatin1String("9.0m"); }, 5000);
        Q_UNUSED(arrived) // checked below through the texts
        for (const char *name : {"downRealSpeed_Label", "downRealPower_Label", "leftBalance_Label",
                                 "rightBalance_Label", "length_Label"})
            shown.insert(QLatin1String(name), label(name)->text());
        messages = gameMessages();
        prompt->findChild<QPushButton *>(QStringLiteral("confirm_Btn"))->click();
        checked = true;
    });
    sendFrame(RealTimeFrame().upperSpeed(20).lowerSpeed(30).spasm(true).bytes());
    QTRY_VERIFY_WITH_TIMEOUT(checked, 10000);
    QCOMPARE(shown.value("downRealSpeed_Label"), QStringLiteral("0"));
    QCOMPARE(shown.value("downRealPower_Label"), QStringLiteral("0"));
    // Upper 20 against lower 0: the upper balance rule.
    QCOMPARE(shown.value("leftBalance_Label"), QStringLiteral("70%"));
    QCOMPARE(shown.value("rightBalance_Label"), QStringLiteral("30%"));
    QCOMPARE(shown.value("length_Label"), QStringLiteral("9.0m"));
    QCOMPARE(messages.size(), 1);
    const QJsonObject data = QJsonDocument::fromJson(messages.first()).object();
    QCOMPARE(data.value("forceLeft").toDouble(), 70 * 0.7);
    QCOMPARE(data.value("speed").toDouble(), double(float(20 * 0.3)));

    // With the prompt closed the lower crank counts again.
    sendFrame(RealTimeFrame().upperSpeed(20).lowerSpeed(30).upperBalance(70).lowerBalance(40).bytes());
    QTRY_COMPARE_WITH_TIMEOUT(label("downRealSpeed_Label")->text(), QStringLiteral("30"), 5000);
    QCOMPARE(label("leftBalance_Label")->text(), QStringLiteral("60%"));
}

void TestGameDisplayPage::overSpeedWatch()
{
    const auto promptVisible = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("QuitBySpeedDialog") && w->isVisible())
                return true;
        return false;
    };
    startTraining(passiveLowerLimb());
    const QByteArray fast = RealTimeFrame().lowerSpeed(100).bytes();
    // 40 fast records, one at 99, 40 fast again: never 41 in a row.
    for (int i = 0; i < 40; ++i)
        sendFrame(fast);
    sendFrame(RealTimeFrame().lowerSpeed(99).bytes());
    for (int i = 0; i < 40; ++i)
        sendFrame(fast);
    QTest::qWait(500);
    QVERIFY(!promptVisible());
    consoleFrames();
    sendFrame(fast);
    QTRY_VERIFY_WITH_TIMEOUT(promptVisible(), 5000);

    // The prompt runs out after its countdown: the training stops.
    m_clock->advance(6000);
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("TrainReportTwoThree")), 1, 10000);
    QCOMPARE(m_page->runState(), quint8(E_RUN_STOPPED));
    const QList<QByteArray> params = paramFrames(consoleFrames());
    QVERIFY(!params.isEmpty());
    QCOMPARE(quint8(params.first().at(3)), quint8(E_CONTROL_STOP));
}

void TestGameDisplayPage::gameDataPerRecord()
{
    startTraining(passiveLowerLimb());
    gameMessages();
    sendFrame(RealTimeFrame().lowerSpeed(7).lowerBalance(60).bytes());
    QTRY_COMPARE_WITH_TIMEOUT(label("downRealSpeed_Label")->text(), QStringLiteral("7"), 5000);
    const QList<QByteArray> messages = gameMessages();
    QCOMPARE(messages.size(), 1);
    const QJsonObject data = QJsonDocument::fromJson(messages.first()).object();
    QCOMPARE(data.value("MsgID").toInt(), 1);
    QCOMPARE(data.value("speed").toDouble(), 2.0999999046325684);
    // Lower limb: right = balance, left = 100 - balance, each x 0.7 (game 3: no cap).
    QCOMPARE(data.value("forceRight").toDouble(), 60 * 0.7);
    QCOMPARE(data.value("forceLeft").toDouble(), 40 * 0.7);
    QCOMPARE(data.value("ID").toInt(), 100001);
    QCOMPARE(label("leftBalance_Label")->text(), QStringLiteral("40%"));
    QCOMPARE(label("rightBalance_Label")->text(), QStringLiteral("60%"));
}

// Records come faster than the screen shows them: the readouts are refreshed
// at the screen's pace, yet every record of a burst goes on to the game, in
// order, and once the burst is over the readouts show its last record.
void TestGameDisplayPage::burstReachesGameAndShowsItsLastRecord()
{
    constexpr int Records = 20;
    m_page->setReadoutRefreshInterval(100);
    startTraining(passiveLowerLimb());
    gameMessages();
    QByteArray burst;
    for (int i = 1; i <= Records; ++i)
        burst += RealTimeFrame().lowerSpeed(i).lowerPower(2 * i).lowerBalance(40 + i).lowerDistance(10 * i).bytes();
    sendFrame(burst);
    QTRY_COMPARE_WITH_TIMEOUT(label("downRealSpeed_Label")->text(), QString::number(Records), 5000);
    QCOMPARE(label("downRealPower_Label")->text(), QString::number(2 * Records));
    QCOMPARE(label("rightBalance_Label")->text(), QStringLiteral("%1%").arg(40 + Records));
    QCOMPARE(label("leftBalance_Label")->text(), QStringLiteral("%1%").arg(60 - Records));
    QCOMPARE(label("length_Label")->text(), QStringLiteral("120.0m"));
    QList<int> balances;
    for (const QByteArray &message : gameMessages()) {
        const QJsonObject data = QJsonDocument::fromJson(message).object();
        if (data.value("MsgID").toInt() == 1)
            balances << qRound(data.value("forceRight").toDouble() / 0.7);
    }
    QList<int> expected;
    for (int i = 1; i <= Records; ++i)
        expected << 40 + i;
    QCOMPARE(balances, expected);
}

void TestGameDisplayPage::safetyRecordActsBeforeReadoutRefresh_data()
{
    QTest::addColumn<bool>("emergency");
    QTest::newRow("emergency") << true;
    QTest::newRow("spasm") << false;
}

// A record that carries an emergency or a spasm is acted upon as it arrives,
// however long the readouts wait for their refresh (here: for ever).
void TestGameDisplayPage::safetyRecordActsBeforeReadoutRefresh()
{
    QFETCH(bool, emergency);
    m_closer->answer(QStringLiteral("SpasmTipsDialog"), QStringLiteral("confirm_Btn"));
    m_page->setReadoutRefreshInterval(ManualClockMs);
    startTraining(passiveLowerLimb());
    gameMessages();
    const auto emergencyDialog = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("EmergencyStopDialog") && w->isVisible())
                return w;
        return static_cast<QWidget *>(nullptr);
    };
    sendFrame(RealTimeFrame().lowerSpeed(10).emergency(emergency).spasm(!emergency).bytes());
    if (emergency) {
        QTRY_VERIFY_WITH_TIMEOUT(emergencyDialog(), 5000);
        QVERIFY(gameMessages().contains(QByteArray("{\"GameState\":0,\"MsgID\":2}")));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("SpasmTipsDialog")), 1, 5000);
    }
    // The record's readouts are still waiting.
    QCOMPARE(label("downRealSpeed_Label")->text(), QStringLiteral("0"));
    if (emergency) {
        sendFrame(RealTimeFrame().emergency(false).bytes());
        QTRY_VERIFY_WITH_TIMEOUT(!emergencyDialog(), 5000);
    }
}

void TestGameDisplayPage::backAsksBeforeLeaving()
{
    IceModule::getInstance()->setBicycleParam(passiveLowerLimb());
    consoleFrames();
    gameMessages();

    // Cancelled before a start: the stop record goes out at once, nothing else.
    m_closer->answer(QStringLiteral("QuitGameDialog"), QStringLiteral("cancel_Btn"));
    button("back1_Btn")->click();
    QCOMPARE(m_closer->count(QStringLiteral("QuitGameDialog")), 1);
    QList<QByteArray> params = paramFrames(consoleFrames());
    QCOMPARE(params.size(), 1);
    QCOMPARE(quint8(params.first().at(3)), quint8(E_CONTROL_STOP));
    QVERIFY(!gameMessages().contains(QByteArray("{\"GameState\":0,\"MsgID\":2}")));

    // Confirmed: the game is told to stop.
    m_closer->answer(QStringLiteral("QuitGameDialog"), QStringLiteral("confirm_Btn"));
    button("back2_Btn")->click();
    QCOMPARE(m_closer->count(QStringLiteral("QuitGameDialog")), 2);
    QVERIFY(gameMessages().contains(QByteArray("{\"GameState\":0,\"MsgID\":2}")));
}

NoticeDialog *TestGameDisplayPage::shownNotice() const
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *notice = qobject_cast<NoticeDialog *>(widget);
        if (notice && notice->isVisible())
            return notice;
    }
    return nullptr;
}

// A game that ends without the console having asked it to stop: it said "4"
// by itself, or its process or window went (the game host's word). The
// therapist is told; a training that runs or is paused is stopped as by the
// stop button when the game ended by itself, and goes on when it died.
void TestGameDisplayPage::gameEndWithoutStop_data()
{
    QTest::addColumn<bool>("vanished");
    QTest::addColumn<QString>("training");
    QTest::addColumn<bool>("stopsTrainer");
    QTest::addColumn<int>("notice");

    using Notice = GameEndRule::Notice;
    QTest::newRow("ended by itself, not started") << false << "idle" << false << int(Notice::Ended);
    QTest::newRow("ended by itself, running") << false << "running" << true << int(Notice::EndedTrainingStopped);
    QTest::newRow("ended by itself, paused") << false << "paused" << true << int(Notice::EndedTrainingStopped);
    QTest::newRow("vanished, not started") << true << "idle" << false << int(Notice::Vanished);
    QTest::newRow("vanished, running") << true << "running" << false << int(Notice::VanishedTrainingGoesOn);
    QTest::newRow("vanished, paused") << true << "paused" << false << int(Notice::VanishedTrainingGoesOn);
}

void TestGameDisplayPage::gameEndWithoutStop()
{
    QFETCH(bool, vanished);
    QFETCH(QString, training);
    QFETCH(bool, stopsTrainer);
    QFETCH(int, notice);

    QSignalSpy states(m_page.get(), &GameDisplayPage::signalGameStateChanged);
    IceModule::getInstance()->setBicycleParam(passiveLowerLimb());
    // The console launched the game, which says it runs.
    m_page->gameLink()->setAwaitingLaunchedGame(true);
    const QByteArray running("{\"MsgID\":\"3\"}");
    m_game->writeDatagram(running, QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultConsolePort);
    QTRY_COMPARE_WITH_TIMEOUT(states.size(), 1, 5000);
    if (training != QLatin1String("idle"))
        startTraining(passiveLowerLimb());
    if (training == QLatin1String("paused"))
        button("pause_Btn")->click();
    consoleFrames();
    gameMessages();
    m_closer->setDelay(1500); // the therapist reads the report first

    if (vanished) {
        m_page->gameLink()->gameGone();
    } else {
        const QByteArray ended("{\"MsgID\":\"4\"}");
        m_game->writeDatagram(ended, QHostAddress(QHostAddress::LocalHost), GameDataLink::DefaultConsolePort);
    }
    QTRY_VERIFY_WITH_TIMEOUT(shownNotice() != nullptr, 5000);
    QCOMPARE(shownNotice()->text(), GameEndRule::noticeText(GameEndRule::Notice(notice)));
    QCOMPARE(shownNotice()->title(), GameEndRule::noticeTitle());

    const bool trainingGoesOn = vanished && training != QLatin1String("idle");
    if (stopsTrainer) {
        // The stop reaches the trainer, the report is answered, and only then
        // does the page close.
        QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("TrainReportTwoThree")), 1, 10000);
        QCOMPARE(states.size(), 1);
        const QList<QByteArray> params = paramFrames(consoleFrames());
        QCOMPARE(params.size(), 1);
        QCOMPARE(quint8(params.first().at(3)), quint8(E_CONTROL_STOP));
        QCOMPARE(m_page->runState(), quint8(E_RUN_STOPPED));
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 5000);
    } else if (trainingGoesOn) {
        // Nothing goes to the trainer, the controls stay, and the page stays
        // until the therapist's stop; the report follows it.
        QTest::qWait(GameDataLink::GameEndDelayMs + 500);
        QCOMPARE(states.size(), 1);
        QVERIFY(paramFrames(consoleFrames()).isEmpty());
        QVERIFY(m_page->isVisible());
        if (training == QLatin1String("paused"))
            button("start_Btn")->click();
        QVERIFY(button("stop_Btn")->isVisible());
        consoleFrames();
        shownNotice()->close();
        button("stop_Btn")->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("TrainReportTwoThree")), 1, 5000);
        const QList<QByteArray> params = paramFrames(consoleFrames());
        QCOMPARE(quint8(params.last().at(3)), quint8(E_CONTROL_STOP));
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 5000);
    } else {
        // Nothing to stop: the page closes.
        QTRY_COMPARE_WITH_TIMEOUT(states.size(), 2, 5000);
        QVERIFY(paramFrames(consoleFrames()).isEmpty());
    }
    QCOMPARE(states.last().at(0).value<int8_t>(), int8_t(0));
    if (NoticeDialog *open = shownNotice())
        open->close();
}

QTEST_MAIN(TestGameDisplayPage)
#include "tst_gamedisplaypage.moc"
