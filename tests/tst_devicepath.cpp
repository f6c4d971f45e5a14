#include "comm/ccommunicateapi.h"
#include "data/currentuserdata.h"
#include "dialogcloser.h"
#include "settings/quitbyspeeddialog.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "trainingparams.h"
#include "training/gamedisplaypage.h"
#include "training/icemodule.h"
#include "whenmodal.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The run page against the simulated controller streaming at 20 and at 320
// records per second, with its prompts and reports left open as long as a
// person takes to read them: the controller keeps being read meanwhile, no
// record is lost, and the next training gets its records.
class TestDevicePath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void spasmPromptHeldOpenLosesNothing_data() { rates(); }
    void spasmPromptHeldOpenLosesNothing();
    void emergencyWhileSpasmPromptOpen_data() { rates(); }
    void emergencyWhileSpasmPromptOpen();
    void thirdSpasmReportHeldOpen_data() { rates(); }
    void thirdSpasmReportHeldOpen();
    void overSpeedReportHeldOpen_data() { rates(); }
    void overSpeedReportHeldOpen();

private:
    struct Counts
    {
        qint64 sent = 0;
        qint64 received = 0;
    };

    static void rates();
    static QWidget *topLevel(const char *className);
    static bool isShown(const char *className);
    void startTraining();
    void stream();
    Counts settle();
    void expectNothingLost(const Counts &before, const Counts &after);
    void nextTrainingGetsRecords();
    void holdThenPress(const char *dialogClass, const char *button, const std::function<void()> &during = {});

    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
    std::unique_ptr<GameDisplayPage> m_page;
    std::unique_ptr<DialogCloser> m_closer;
    qint64 m_received = 0;
    int m_rate = 0;
    // Records the console took while the held dialog was open.
    qint64 m_receivedWhileHeld = 0;
    bool m_released = false;
};

namespace {
// How long a person keeps a prompt or a report open.
constexpr int HoldMs = 10000;
constexpr int ReadingMs = 1500;
constexpr int OverSpeedTickMs = 20;
} // namespace

void TestDevicePath::rates()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("20 records/s") << 20;
    QTest::newRow("320 records/s") << 320;
}

void TestDevicePath::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    const QString link = m_dir->filePath(QStringLiteral("ttySimPath"));
    m_sim = std::make_unique<SimulatorProcess>();
    QVERIFY(m_sim->start({"--pty", link, "--rate", "0"}));
    QVERIFY(m_dir->useSerialController(link));
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());
    connect(CCommunicateAPI::getInstance(), &CCommunicateAPI::signalRealTimeRecord, this, [this] { ++m_received; });

    ST_PatientMsg patient;
    patient.ID = 100001;
    patient.name = QStringLiteral("张三");
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_CYCLING);
}

void TestDevicePath::init()
{
    QFETCH(int, rate);
    m_rate = rate;
    m_closer = std::make_unique<DialogCloser>();
    // 不保存 asks before the training is thrown away.
    m_closer->confirmDiscards();
    m_page = std::make_unique<GameDisplayPage>();
    m_page->overSpeedDialog()->setTickInterval(OverSpeedTickMs);
    m_page->show();
    m_receivedWhileHeld = 0;
    m_released = false;
}

void TestDevicePath::cleanup()
{
    m_sim->command(QStringLiteral("overspeed off"));
    m_sim->command(QStringLiteral("emergency off"));
    settle();
    m_page.reset();
    m_closer.reset();
}

QWidget *TestDevicePath::topLevel(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits(className))
            return widget;
    return nullptr;
}

bool TestDevicePath::isShown(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits(className) && widget->isVisible())
            return true;
    return false;
}

void TestDevicePath::startTraining()
{
    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    m_page->findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    QCOMPARE(m_page->runState(), quint8(E_RUN_RUNNING));
}

void TestDevicePath::stream()
{
    m_sim->command(QStringLiteral("rate %1").arg(m_rate));
}

// Stops the stream, lets the console take what is still on its way, and
// compares the simulator's count of records sent with the console's.
TestDevicePath::Counts TestDevicePath::settle()
{
    m_sim->command(QStringLiteral("rate 0"));
    qint64 last = -1;
    while (m_received != last) {
        last = m_received;
        QTest::qWait(300);
    }
    const int from = m_sim->logSize();
    m_sim->command(QStringLiteral("count"));
    Counts counts;
    counts.received = m_received;
    if (!m_sim->waitForLog(QStringLiteral("records sent "), 5000, from))
        return counts;
    const QRegularExpression sent(QStringLiteral("records sent (\\d+)"));
    QRegularExpressionMatchIterator it = sent.globalMatch(m_sim->log().mid(from));
    while (it.hasNext())
        counts.sent = it.next().captured(1).toLongLong();
    return counts;
}

void TestDevicePath::expectNothingLost(const Counts &before, const Counts &after)
{
    const qint64 sent = after.sent - before.sent;
    const qint64 received = after.received - before.received;
    QVERIFY2(sent >= m_rate * HoldMs / 1000 / 2, qPrintable(QStringLiteral("only %1 records sent").arg(sent)));
    QCOMPARE(received, sent);
    // The records kept coming while the dialog was open.
    QVERIFY2(m_receivedWhileHeld >= m_rate * HoldMs / 1000 / 2,
             qPrintable(QStringLiteral("%1 records while held").arg(m_receivedWhileHeld)));
}

// Once the dialog is up in its modal loop: keeps it open for the hold time,
// runs `during` (if any) first, then presses its button.
void TestDevicePath::holdThenPress(const char *dialogClass, const char *button, const std::function<void()> &during)
{
    QWidget *dialog = topLevel(dialogClass);
    QVERIFY(dialog);
    const QString buttonName = QLatin1String(button);
    whenModal(dialog, [this, dialog, buttonName, during] {
        if (during)
            during();
        const qint64 from = m_received;
        QTest::qWait(HoldMs);
        m_receivedWhileHeld = m_received - from;
        if (auto *press = dialog->findChild<QPushButton *>(buttonName))
            press->click();
        m_released = true;
    });
}

void TestDevicePath::nextTrainingGetsRecords()
{
    auto *speed = m_page->findChild<QLabel *>(QStringLiteral("downRealSpeed_Label"));
    m_page->hide();
    m_page->show();
    QCOMPARE(speed->text(), QStringLiteral("0"));
    startTraining();
    stream();
    const qint64 from = m_received;
    QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("12"), 10000);
    QVERIFY(m_received > from);
}

void TestDevicePath::spasmPromptHeldOpenLosesNothing()
{
    startTraining();
    const Counts before = settle();
    stream();
    holdThenPress("SpasmTipsDialog", "confirm_Btn");
    const int logFrom = m_sim->logSize();
    m_sim->command(QStringLiteral("spasm"));
    QTRY_VERIFY_WITH_TIMEOUT(m_released, HoldMs + 10000);
    const Counts after = settle();
    expectNothingLost(before, after);
    // The confirm reached the controller after the long hold.
    QVERIFY(m_sim->waitForLog(QStringLiteral("RX AB 04 02 10 00 00 00 CD"), 5000, logFrom));
}

void TestDevicePath::emergencyWhileSpasmPromptOpen()
{
    startTraining();
    stream();
    QWidget *spasm = topLevel("SpasmTipsDialog");
    QVERIFY(spasm);
    bool emergencyShown = false;
    bool spasmClosed = false;
    whenModal(spasm, [&] {
        QTest::qWait(ReadingMs);
        m_sim->command(QStringLiteral("emergency on"));
        emergencyShown = QTest::qWaitFor([] { return isShown("EmergencyStopDialog"); }, 5000);
        spasmClosed = !spasm->isVisible();
        m_released = true;
    });
    m_sim->command(QStringLiteral("spasm"));
    QTRY_VERIFY_WITH_TIMEOUT(m_released, 15000);
    QVERIFY(emergencyShown);
    QVERIFY(spasmClosed);
    QVERIFY(isShown("EmergencyStopDialog"));
    QCOMPARE(IceModule::getInstance()->isEmergency(), quint8(1));
    QVERIFY(!m_page->isCountingDown());

    // The released button brings the stopped training's report.
    for (const char *report : {"TrainReport", "TrainReportTwoThree", "TrainReportThreeTwo", "TrainReportTwoTwo"})
        m_closer->answer(QLatin1String(report), QStringLiteral("noSave_Btn"), {"end_Label"});
    m_sim->command(QStringLiteral("emergency off"));
    QTRY_VERIFY_WITH_TIMEOUT(!isShown("EmergencyStopDialog"), 5000);
    QCOMPARE(IceModule::getInstance()->isEmergency(), quint8(0));
    QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("TrainReportTwoThree"), QStringLiteral("end_Label"),
                                              QStringLiteral("急停结束")),
                              1, 5000);
}

void TestDevicePath::thirdSpasmReportHeldOpen()
{
    m_closer->setDelay(ReadingMs);
    m_closer->answer(QStringLiteral("SpasmTipsDialog"), QStringLiteral("confirm_Btn"));
    startTraining();
    const Counts before = settle();
    stream();
    holdThenPress("TrainReportTwoThree", "noSave_Btn");
    for (int spasm = 1; spasm <= 3; ++spasm) {
        const int logFrom = m_sim->logSize();
        m_sim->command(QStringLiteral("spasm"));
        QTRY_COMPARE_WITH_TIMEOUT(m_closer->count(QStringLiteral("SpasmTipsDialog")), spasm, 10000);
        // The next spasm comes once the controller has resumed from this one.
        if (spasm < 3)
            QVERIFY(m_sim->waitForLog(QStringLiteral("RX AB 04 02 10"), 5000, logFrom));
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_released, HoldMs + 10000);
    QCOMPARE(m_page->runState(), quint8(E_RUN_STOPPED));
    const Counts after = settle();
    expectNothingLost(before, after);
    nextTrainingGetsRecords();
}

void TestDevicePath::overSpeedReportHeldOpen()
{
    startTraining();
    const Counts before = settle();
    stream();
    // The crank keeps running away for a while after the report is up: the
    // prompt comes and runs out again behind it, and the open report stays the
    // one to answer (Qt refuses a second modal run of a dialog that is open).
    static QStringList recursions;
    recursions.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (text.contains(QLatin1String("Recursive call")))
            recursions << text;
    });
    bool promptAgain = false;
    holdThenPress("TrainReportTwoThree", "noSave_Btn", [this, &promptAgain] {
        promptAgain = QTest::qWaitFor([] { return isShown("QuitBySpeedDialog"); }, 10000);
        const bool ranOut = QTest::qWaitFor([] { return !isShown("QuitBySpeedDialog"); }, 5000);
        Q_UNUSED(ranOut)
        m_sim->command(QStringLiteral("overspeed off"));
    });
    m_sim->command(QStringLiteral("overspeed on"));
    QTRY_VERIFY_WITH_TIMEOUT(m_released, HoldMs + 30000);
    qInstallMessageHandler(previous);
    QVERIFY(promptAgain);
    QVERIFY2(recursions.isEmpty(), qPrintable(recursions.join(QLatin1Char('\n'))));
    QCOMPARE(m_page->runState(), quint8(E_RUN_STOPPED));
    const Counts after = settle();
    expectNothingLost(before, after);
    nextTrainingGetsRecords();
}

QTEST_MAIN(TestDevicePath)
#include "tst_devicepath.moc"
