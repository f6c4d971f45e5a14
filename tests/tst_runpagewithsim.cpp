#include "app/devices.h"
#include "comm/ccommunicateapi.h"
#include "comm/cserialportinterface.h"
#include "data/cdatabaseinterface.h"
#include "data/progressqueries.h"
#include "data/progressseries.h"
#include "data/reportpage.h"
#include "data/reportpdf.h"
#include "data/trainingcsv.h"
#include "data/trainreport.h"
#include "dialogcloser.h"
#include "fes/fescontroldialog.h"
#include "testinstalldir.h"
#include "simulatorprocess.h"
#include "trainingparams.h"
#include "training/balancebar.h"
#include "training/gamedisplaypage.h"
#include "training/icemodule.h"
#include "training/motionowner.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QFile>
#include <QChartView>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

// A training on the run page against the simulated controller, which streams
// its own real-time records and reacts to the page's commands.
class TestRunPageWithSimulator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void trainingWithSpasmAndEmergency();
    void oneSideRuleFromTrainerToEveryReport_data();
    void oneSideRuleFromTrainerToEveryReport();
    void distanceShownIsDistanceReported_data();
    void distanceShownIsDistanceReported();
    void quitStopsTrainingThatRunsOrIsPaused_data();
    void quitStopsTrainingThatRunsOrIsPaused();
    void silentTrainerShown_data();
    void silentTrainerShown();
    void stopWhileTrainerSilent();
    void fesCyclingForwardsRecordsToOpenMuscles();
    void garbageOnBothLinksDuringFesCycling_data();
    void garbageOnBothLinksDuringFesCycling();
    void runningTrainingUnderConsoleStyle_data();
    void runningTrainingUnderConsoleStyle();

private:
    std::unique_ptr<TestInstallDir> m_dir;
    std::unique_ptr<SimulatorProcess> m_sim;
};

void TestRunPageWithSimulator::initTestCase()
{
    m_dir = std::make_unique<TestInstallDir>();
    const QString link = m_dir->filePath(QStringLiteral("ttySimPage"));
    m_sim = std::make_unique<SimulatorProcess>();
    QVERIFY(m_sim->start({"--pty", link, "--rate", "50"}));
    QVERIFY(m_dir->useSerialController(link));
    QVERIFY(CCommunicateAPI::getInstance()->hasTransport());
    // An unplugged trainer is looked for again at this pace.
    auto *serial = qobject_cast<CSerialportInterface *>(CCommunicateAPI::getInstance()->transport());
    QVERIFY(serial);
    QMetaObject::invokeMethod(serial, [serial] { serial->setReconnectInterval(100); }, Qt::BlockingQueuedConnection);
}

void TestRunPageWithSimulator::trainingWithSpasmAndEmergency()
{
    DialogCloser closer;
    closer.answer(QStringLiteral("SpasmTipsDialog"), QStringLiteral("confirm_Btn"), {"tips_Label"});
    GameDisplayPage page;
    page.show();
    auto *speed = page.findChild<QLabel *>(QStringLiteral("downRealSpeed_Label"));

    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start mode 0 part 1 speed 12")));
    QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("12"), 10000);

    // The controller detects a spasm, reverses and waits; the prompt's confirm
    // resumes it in the reversed direction.
    const int logFrom = m_sim->logSize();
    m_sim->command(QStringLiteral("spasm"));
    QTRY_COMPARE_WITH_TIMEOUT(closer.count(QStringLiteral("SpasmTipsDialog")), 1, 10000);
    QCOMPARE(closer.seen().first().texts.value("tips_Label"), QStringLiteral("请注意发生1次痉挛!"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("spasmCount_Label"))->text(), QStringLiteral("1 / 3"));
    QVERIFY(m_sim->waitForLog(QStringLiteral("RX AB 04 02 10 00 00 00 CD"), 5000, logFrom));

    // The emergency button: the dialog shows while it is pressed.
    const auto emergencyShown = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("EmergencyStopDialog") && w->isVisible())
                return true;
        return false;
    };
    m_sim->command(QStringLiteral("emergency on"));
    QTRY_VERIFY_WITH_TIMEOUT(emergencyShown(), 5000);
    QVERIFY(!page.isCountingDown());
    QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("0"), 10000);
    // The stopped training's report waits until the button is released, then
    // says how the training ended.
    closer.answer(QStringLiteral("TrainReportTwoThree"), QStringLiteral("noSave_Btn"),
                  {"end_Label", "spasmTimes_Label"});
    closer.confirmDiscards();
    QTest::qWait(1000);
    QCOMPARE(closer.count(QStringLiteral("TrainReportTwoThree")), 0);
    m_sim->command(QStringLiteral("emergency off"));
    QTRY_VERIFY_WITH_TIMEOUT(!emergencyShown(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(closer.count(QStringLiteral("TrainReportTwoThree")), 1, 5000);
    QCOMPARE(closer.seen().last().texts.value("end_Label"), QStringLiteral("急停结束"));
    QCOMPARE(closer.seen().last().texts.value("spasmTimes_Label"), QStringLiteral("1"));
}

void TestRunPageWithSimulator::oneSideRuleFromTrainerToEveryReport_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("report");
    QTest::newRow("upper limb") << int(E_PART_UPPER_HORIZONTAL) << int(E_MODE_PASSIVE) << "TrainReportTwoThree";
    QTest::newRow("lower limb") << int(E_PART_LOWER) << int(E_MODE_PASSIVE) << "TrainReportTwoThree";
    QTest::newRow("upper and lower limb")
        << int(E_PART_UPPER_AND_LOWER) << int(E_MODE_PASSIVE_UPPER_AND_LOWER) << "TrainReportTwoThree";
}

// A patient who pushes 70 % with the left limbs is shown 70 % left and 30 %
// right everywhere: on the run page, in the report's pie (the left share on
// its left half), in the PDF, on the progress charts and in the CSV.
void TestRunPageWithSimulator::oneSideRuleFromTrainerToEveryReport()
{
    QFETCH(int, part);
    QFETCH(int, mode);
    QFETCH(QString, report);
    QVERIFY(m_dir->openDatabase());
    const qint32 patient = 100007 + part;
    QVERIFY(m_dir->addCurrentPatient(quint32(patient), QStringLiteral("左七")));
    // Every record of the training carries the share: the simulator has taken
    // it (its commands run in order) before the training starts.
    const int from = m_sim->logSize();
    m_sim->command(QStringLiteral("balance 70"));
    m_sim->command(QStringLiteral("count"));
    QVERIFY(m_sim->waitForLog(QStringLiteral("records sent"), 5000, from));
    const auto swingAgain = qScopeGuard([this] { m_sim->command(QStringLiteral("balance off")); });
    DialogCloser closer;
    QStringList pie;
    connect(&closer, &DialogCloser::seenDialog, [&](const QString &className) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            const auto *view = widget->inherits(qPrintable(className)) && widget->isVisible()
                ? widget->findChild<QtCharts::QChartView *>(QStringLiteral("graphicsView_1")) : nullptr;
            if (!view || view->chart()->series().isEmpty())
                continue;
            for (const QtCharts::QPieSlice *slice :
                 qobject_cast<QtCharts::QPieSeries *>(view->chart()->series().first())->slices())
                pie << QStringLiteral("%1 %2 %3").arg(slice->label(), slice->isLabelVisible() ? "at" : "-")
                           .arg(qRound(slice->startAngle() + slice->angleSpan() / 2) % 360);
        }
    });
    closer.answer(report, QStringLiteral("save_Btn"));
    closer.answer(QStringLiteral("NoticeDialog"), QStringLiteral("confirm_Btn"));
    GameDisplayPage page;
    page.show();

    ST_BicycleParam param = TestTrainings::passiveLowerLimb();
    param.trainLimp = quint8(part);
    param.trainMode = quint8(mode);
    IceModule::getInstance()->setBicycleParam(param);
    page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    auto *left = page.findChild<QLabel *>(QStringLiteral("leftBalance_Label"));
    auto *right = page.findChild<QLabel *>(QStringLiteral("rightBalance_Label"));
    QTRY_COMPARE_WITH_TIMEOUT(left->text(), QStringLiteral("70%"), 10000);
    QCOMPARE(right->text(), QStringLiteral("30%"));
    QCOMPARE(page.findChild<BalanceBar *>(QStringLiteral("balance_Bar"))->leftShare(), 70);
    QTest::qWait(1500);
    page.findChild<QPushButton *>(QStringLiteral("stop_Btn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(closer.count(QStringLiteral("NoticeDialog")), 1, 10000);
    // Left 70 % centred on the pie's left (270 degrees), right 30 % on its right.
    QCOMPARE(pie, (QStringList{"70% at 270", "30% at 90"}));

    // The stored training, read as the progress page and the CSV read it.
    QVector<ST_TrainReport> stored;
    QVERIFY(ProgressQueries::trainings(patient, ProgressQueries::Range::all(), ProgressQueries::E_TABLE_COLUMNS,
                                       &stored));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(ProgressSeries::value(ProgressSeries::E_LEFT_BALANCE, stored.first()), 70.0);
    QCOMPARE(ProgressSeries::value(ProgressSeries::E_RIGHT_BALANCE, stored.first()), 30.0);
    QCOMPARE(TrainingCsv::row(stored.first()).mid(11, 2), (QStringList{"70", "30"}));
    const ST_TrainReport full = TrainReport::getReportDataByStartTime(patient, stored.first().startTimeStr);
    const QString pdf = m_dir->filePath(QStringLiteral("sides.pdf"));
    QVERIFY(ReportPdf::write(pdf, ReportPage(full, {true, true}, {})));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("左平衡\\s+70%")))
                 && printed.contains(QRegularExpression(QStringLiteral("右平衡\\s+30%"))),
             qPrintable(printed));
    CDatabaseInterface::getInstance()->exec(QStringLiteral("delete from TrainReportTable"));
    CDatabaseInterface::getInstance()->exec(QStringLiteral("delete from TrainRecordTable"));
}

void TestRunPageWithSimulator::distanceShownIsDistanceReported_data()
{
    QTest::addColumn<int>("part");
    QTest::newRow("upper limb") << int(E_PART_UPPER_HORIZONTAL);
    QTest::newRow("lower limb") << int(E_PART_LOWER);
    QTest::newRow("upper and lower limb") << int(E_PART_UPPER_AND_LOWER);
}

// Each training's distance starts from zero, and the report gives what the run
// page showed when the training stopped (the page with one decimal, the
// report in whole metres).
void TestRunPageWithSimulator::distanceShownIsDistanceReported()
{
    QFETCH(int, part);
    DialogCloser closer;
    for (const char *report : {"TrainReport", "TrainReportTwoThree"})
        closer.answer(QLatin1String(report), QStringLiteral("noSave_Btn"), {"trainLength_Label"});
    closer.confirmDiscards();
    GameDisplayPage page;
    page.show();
    auto *length = page.findChild<QLabel *>(QStringLiteral("length_Label"));

    ST_BicycleParam param;
    param.trainLimp = quint8(part);
    param.trainMode = part == E_PART_UPPER_AND_LOWER ? E_MODE_PASSIVE_UPPER_AND_LOWER : E_MODE_PASSIVE;
    param.trainDirection = 1;
    param.trainSpeed = 55;
    param.trainResistance = 3;
    param.trainTime = 20;
    IceModule::getInstance()->setBicycleParam(param);
    page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    // The first records of the training show the distance of this training only.
    QTRY_VERIFY_WITH_TIMEOUT(length->text() != QLatin1String("0.00m"), 5000);
    QVERIFY2(length->text().chopped(1).toDouble() < 1.0, qPrintable(length->text()));
    QTRY_VERIFY_WITH_TIMEOUT(length->text().chopped(1).toDouble() >= 3.0, 15000);

    // Once stopped the cranks stand: what is shown then is what the report says.
    m_sim->command(QStringLiteral("rate 0"));
    QTest::qWait(300);
    const double shown = length->text().chopped(1).toDouble();
    page.findChild<QPushButton *>(QStringLiteral("stop_Btn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, 5000);
    m_sim->command(QStringLiteral("rate 50"));
    QCOMPARE(closer.seen().first().texts.value("trainLength_Label"), QString::number(shown, 'f', 0));
}

void TestRunPageWithSimulator::quitStopsTrainingThatRunsOrIsPaused_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("stopSent");
    QTest::newRow("not started") << false << false << false;
    QTest::newRow("running") << true << false << true;
    QTest::newRow("paused") << true << true << true;
}

// The console quits (the operator, or the system through a termination
// signal): a training that runs or is paused is stopped at the trainer by the
// owner of motion, with no question and no report; an idle page sends nothing.
void TestRunPageWithSimulator::quitStopsTrainingThatRunsOrIsPaused()
{
    QFETCH(bool, started);
    QFETCH(bool, paused);
    QFETCH(bool, stopSent);
    DialogCloser closer;
    for (const char *report : {"TrainReport", "TrainReportTwoThree"})
        closer.answer(QLatin1String(report), QStringLiteral("noSave_Btn"));
    closer.confirmDiscards();
    GameDisplayPage page;
    page.show();
    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    if (started) {
        const int startFrom = m_sim->logSize();
        page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
        QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT start"), 5000, startFrom));
    }
    if (paused) {
        const int pauseFrom = m_sim->logSize();
        page.findChild<QPushButton *>(QStringLiteral("pause_Btn"))->click();
        QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT pause"), 5000, pauseFrom));
    }

    const int logFrom = m_sim->logSize();
    page.slotAboutToQuit();
    Devices::instance()->owner()->shutDown(1000);
    QTRY_VERIFY(!page.isCountingDown());
    // A command sent afterwards marks the end of what the quit sent.
    CCommunicateAPI::getInstance()->sendControlCommand(SUB_SPEED, 7);
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT speed 7"), 5000, logFrom));
    const QString sent = m_sim->log().mid(logFrom);
    QCOMPARE(sent.contains(QLatin1String("EVENT stop")), stopSent);
    QVERIFY(closer.seen().isEmpty());
}

namespace {

// The trainer counts as silent after this long without a record (it streams
// 50 a second).
constexpr int SilenceMs = 400;

QLabel *label(const QWidget &page, const char *name)
{
    return page.findChild<QLabel *>(QLatin1String(name));
}

QString pageText(const char *text)
{
    return QCoreApplication::translate("GameDisplayPage", text);
}

// The live readouts of a lower-limb training and its distance.
const char *const LowerLimbReadouts[] = {"downRealSpeed_Label", "downRealPower_Label", "leftBalance_Label",
                                         "rightBalance_Label"};

} // namespace

void TestRunPageWithSimulator::silentTrainerShown_data()
{
    QTest::addColumn<QString>("goAway");
    QTest::addColumn<QString>("comeBack");
    QTest::addColumn<bool>("paused");
    QTest::newRow("silent while running") << "silent on" << "silent off" << false;
    QTest::newRow("silent while paused") << "silent on" << "silent off" << true;
    QTest::newRow("unplugged while running") << "unplug" << "replug" << false;
    QTest::newRow("unplugged while paused") << "unplug" << "replug" << true;
}

// The trainer stops sending (it falls silent, its cable is pulled): the page
// shows within the silence interval that its readouts are not current and what
// to check, and shows live values again once records return.
void TestRunPageWithSimulator::silentTrainerShown()
{
    QFETCH(QString, goAway);
    QFETCH(QString, comeBack);
    QFETCH(bool, paused);
    DialogCloser closer;
    closer.answer(QStringLiteral("TrainReportTwoThree"), QStringLiteral("noSave_Btn"));
    closer.confirmDiscards();
    GameDisplayPage page;
    page.setRecordSilenceInterval(SilenceMs);
    page.show();
    auto *notice = page.findChild<QWidget *>(QStringLiteral("trainerSilent_Frame"));
    QVERIFY(notice);
    QLabel *speed = label(page, "downRealSpeed_Label");

    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("12"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(label(page, "length_Label")->text() != QLatin1String("0.00m"), 5000);
    if (paused) {
        page.findChild<QPushButton *>(QStringLiteral("pause_Btn"))->click();
        QCOMPARE(speed->text(), QStringLiteral("0"));
    }
    // Records keep coming: nothing is shown however long that lasts.
    QTest::qWait(3 * SilenceMs);
    QVERIFY(!notice->isVisible());
    const QString leftBalance = label(page, "leftBalance_Label")->text();

    m_sim->command(goAway);
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 5000);
    QVERIFY(page.trainerSilent());
    QCOMPARE(label(page, "trainerSilentTitle_Label")->text(), pageText("训练器没有响应"));
    for (const char *name : LowerLimbReadouts) {
        QCOMPARE(label(page, name)->text(), QStringLiteral("--"));
        QVERIFY(label(page, name)->property("stale").toBool());
    }
    QVERIFY(label(page, "length_Label")->property("stale").toBool());
    QVERIFY(label(page, "length_Label")->text().endsWith(QLatin1Char('m')));
    // The training's controls stay as they are; a running countdown goes on.
    const int remain = page.remainSeconds();
    QPushButton *control = page.findChild<QPushButton *>(paused ? "start_Btn" : "stop_Btn");
    QVERIFY(control->isVisible() && control->isEnabled());
    if (!paused) {
        QVERIFY(page.isCountingDown());
        QTRY_VERIFY_WITH_TIMEOUT(page.remainSeconds() <= remain - 3, 5000);
    }
    QVERIFY(notice->isVisible());

    m_sim->command(comeBack);
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 5000);
    QVERIFY(!page.trainerSilent());
    for (const char *name : LowerLimbReadouts)
        QVERIFY(!label(page, name)->property("stale").toBool());
    QVERIFY(!label(page, "length_Label")->property("stale").toBool());
    if (paused) {
        QCOMPARE(speed->text(), QStringLiteral("0"));
        QCOMPARE(label(page, "leftBalance_Label")->text(), leftBalance);
        page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    }
    QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("12"), 5000);
    QVERIFY(label(page, "leftBalance_Label")->text().endsWith(QLatin1Char('%')));
    page.findChild<QPushButton *>(QStringLiteral("stop_Btn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(closer.count(QStringLiteral("TrainReportTwoThree")), 1, 5000);
}

// With the trainer silent the stop button still ends the training: its report
// comes, and the notice goes with the training.
void TestRunPageWithSimulator::stopWhileTrainerSilent()
{
    DialogCloser closer;
    closer.setDelay(1500);
    closer.answer(QStringLiteral("TrainReportTwoThree"), QStringLiteral("noSave_Btn"));
    closer.confirmDiscards();
    GameDisplayPage page;
    page.setRecordSilenceInterval(SilenceMs);
    page.show();
    auto *notice = page.findChild<QWidget *>(QStringLiteral("trainerSilent_Frame"));
    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(label(page, "downRealSpeed_Label")->text(), QStringLiteral("12"), 10000);

    m_sim->command(QStringLiteral("silent on"));
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 5000);
    page.findChild<QPushButton *>(QStringLiteral("stop_Btn"))->click();
    QCOMPARE(page.runState(), quint8(E_RUN_STOPPED));
    QVERIFY(!notice->isVisible());
    QVERIFY(!page.trainerSilent());
    QTRY_COMPARE_WITH_TIMEOUT(closer.count(QStringLiteral("TrainReportTwoThree")), 1, 5000);
    m_sim->command(QStringLiteral("silent off"));
}

void TestRunPageWithSimulator::runningTrainingUnderConsoleStyle_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("translation");
    const std::pair<int, const char *> parts[] = {
        {E_PART_UPPER_HORIZONTAL, "upper"}, {E_PART_LOWER, "lower"}, {E_PART_UPPER_AND_LOWER, "upper-and-lower"}};
    for (const auto &part : parts) {
        QTest::addRow("%s-cn", part.second) << part.first << QString();
        QTest::addRow("%s-en", part.second) << part.first << QStringLiteral("./Velmorant_EN.qm");
    }
}

// A training fed by the simulated controller, under the console's style sheet
// in both languages: the left panel holds its mode, the session's progress and
// its limb boxes and nothing else; time, speed and power are digits to read
// from across the room, the longest remaining time (120 minutes) fits beside
// its caption, and the trainer's mode tip stays in the panel, off the game. With
// VELMORANT_RUNPAGE_RENDERS set the page is rendered there as PNG over a
// stand-in game picture.
void TestRunPageWithSimulator::runningTrainingUnderConsoleStyle()
{
    QFETCH(int, part);
    QFETCH(QString, translation);
    QFile styleSheet(m_dir->filePath(QStringLiteral("DependFile/QSS/app.txt")));
    QVERIFY(styleSheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    QTranslator translator;
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation));
        QCoreApplication::installTranslator(&translator);
    }
    const auto restore = qScopeGuard([&translator] {
        QCoreApplication::removeTranslator(&translator);
        qApp->setStyleSheet(QString());
    });
    DialogCloser closer;
    for (const char *report : {"TrainReport", "TrainReportTwoThree"})
        closer.answer(QLatin1String(report), QStringLiteral("noSave_Btn"));
    closer.confirmDiscards();
    GameDisplayPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    ST_BicycleParam param = TestTrainings::passiveLowerLimb();
    param.trainLimp = quint8(part);
    param.trainMode = part == E_PART_UPPER_AND_LOWER ? E_MODE_PASSIVE_UPPER_AND_LOWER : E_MODE_PASSIVE;
    param.trainTime = 120;
    IceModule::getInstance()->setBicycleParam(param);
    page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    const char *limb = part == E_PART_LOWER ? "down" : "up";
    QLabel *speed = page.findChild<QLabel *>(QLatin1String(limb) + QStringLiteral("RealSpeed_Label"));
    QTRY_VERIFY_WITH_TIMEOUT(speed->text() != QLatin1String("0"), 10000);
    // 61 seconds of the countdown, as the owner of motion tells them.
    QMetaObject::invokeMethod(&page, "slotTrainingTick", Q_ARG(int, 120 * 60 - 61), Q_ARG(int, 61));
    QLabel *remain = page.findChild<QLabel *>(QLatin1String(limb) + QStringLiteral("RemainTime_Label"));
    QCOMPARE(remain->text(), QStringLiteral("118:59"));
    for (QLabel *live : {remain, speed, page.findChild<QLabel *>(QLatin1String(limb) + QStringLiteral("RealPower_Label"))})
        QVERIFY2(QFontInfo(live->font()).pixelSize() >= 64, qPrintable(live->objectName()));
    auto *progress = page.findChild<QProgressBar *>(QStringLiteral("session_ProgressBar"));
    QCOMPARE(progress->maximum(), 120 * 60);
    QCOMPARE(progress->value(), 61);
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("progressTime_Label"))->text(), QStringLiteral("1:01 / 120:00"));

    QWidget *panel = page.findChild<QWidget *>(QStringLiteral("leftPage_GroupBox"));
    QVERIFY(panel->isAncestorOf(page.findChild<QLabel *>(QStringLiteral("warnTips_Label"))));
    int bottom = 0;
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        QVERIFY2(label->width() >= label->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 %2 < %3").arg(label->objectName()).arg(label->width()).arg(label->sizeHint().width())));
        bottom = std::max(bottom, label->parentWidget()->geometry().bottom());
    }
    QVERIFY2(panel->height() - bottom <= 24, qPrintable(QString::number(panel->height() - bottom)));

    const QString renders = qEnvironmentVariable("VELMORANT_RUNPAGE_RENDERS");
    if (!renders.isEmpty()) {
        QPixmap canvas(page.size());
        QPainter painter(&canvas);
        painter.fillRect(0, 0, 1920, 540, QColor(120, 180, 235));
        painter.fillRect(0, 540, 1920, 540, QColor(92, 168, 72));
        painter.end();
        page.render(&canvas);
        QVERIFY(canvas.save(QDir(renders).filePath(QStringLiteral("runpage-%1.png")
                                                        .arg(QLatin1String(QTest::currentDataTag())))));
    }
    page.findChild<QPushButton *>(QStringLiteral("stop_Btn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, 5000);
}

QTEST_MAIN(TestRunPageWithSimulator)
#include "tst_runpagewithsim.moc"

// In FES cycling every record of the trainer goes on to the boxes whose
// muscles were configured, and to no other; an ordinary training sends none.
void TestRunPageWithSimulator::fesCyclingForwardsRecordsToOpenMuscles()
{
    const QString hubPath = m_dir->filePath(QStringLiteral("ttyFesRunPage"));
    SimulatorProcess hub(QStringLiteral(FES_HUB_SIM_PATH));
    QVERIFY(hub.start({QStringLiteral("--pty"), hubPath}));
    QVERIFY(m_dir->openDatabase());
    QVERIFY(m_dir->useSerialLinks(m_dir->filePath(QStringLiteral("ttySimPage")), hubPath));
    FesControlDialog *fes = FesControlDialog::getInstance();
    fes->setAutoConnectTiming(100, 20);
    QVERIFY(fes->openFesLink());
    fes->hide();
    QTRY_VERIFY_WITH_TIMEOUT(fes->isDeviceConnected(1) && fes->isDeviceConnected(3), 10000);
    fes->setMuscleOpen(1, true);
    fes->setMuscleOpen(3, true);

    DialogCloser closer;
    for (const char *report : {"TrainReport", "TrainReportTwoThree"})
        closer.answer(QLatin1String(report), QStringLiteral("noSave_Btn"));
    closer.confirmDiscards();
    GameDisplayPage page;
    page.show();
    auto *speed = page.findChild<QLabel *>(QStringLiteral("downRealSpeed_Label"));
    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    for (const quint8 kind : {quint8(E_TRAIN_KIND_CYCLING), quint8(E_TRAIN_KIND_FES_CYCLING)}) {
        IceModule::getInstance()->setTrainKind(kind);
        const int hubFrom = hub.logSize();
        page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("12"), 10000);
        QTest::qWait(500);
        const QString log = hub.log().mid(hubFrom);
        if (kind == E_TRAIN_KIND_CYCLING) {
            QVERIFY2(!log.contains(QStringLiteral("EVENT realtime")), qPrintable(log));
        } else {
            // The lower crank's speed as b1, from the records of the training.
            QVERIFY2(log.contains(QStringLiteral("EVENT realtime box 1 b0 0 b1 12 ")), qPrintable(log));
            QVERIFY2(log.contains(QStringLiteral("EVENT realtime box 3 b0 0 b1 12 ")), qPrintable(log));
            QVERIFY2(!log.contains(QStringLiteral("EVENT realtime box 2")), qPrintable(log));
            QVERIFY2(!log.contains(QStringLiteral("EVENT realtime box 4")), qPrintable(log));
        }
        const int closed = closer.seen().size();
        page.findChild<QPushButton *>(QStringLiteral("stop_Btn"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), closed + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("0"), 10000);
    }
    IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_CYCLING);
    delete fes;
}

namespace {

// The safety prompts a record can raise, if one is showing.
QString shownSafetyPrompt()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        for (const char *prompt : {"SpasmTipsDialog", "EmergencyStopDialog", "QuitBySpeedDialog"}) {
            if (widget->inherits(prompt) && widget->isVisible())
                return QLatin1String(prompt);
        }
    }
    return QString();
}

// The pedalling messages (MsgID 1) that reached the game's port, by speed.
QList<double> gameSpeeds(QUdpSocket &game)
{
    QList<double> speeds;
    while (game.hasPendingDatagrams()) {
        const QJsonObject message = QJsonDocument::fromJson(game.receiveDatagram().data()).object();
        if (message.value(QStringLiteral("MsgID")).toInt() == 1)
            speeds << message.value(QStringLiteral("speed")).toDouble();
    }
    return speeds;
}

} // namespace

void TestRunPageWithSimulator::garbageOnBothLinksDuringFesCycling_data()
{
    QTest::addColumn<QString>("garbage");
    QTest::newRow("random bytes without frame heads") << "garbage 3000 nohead";
    QTest::newRow("broken frames") << "garbage broken";
}

// Junk on the controller's and the FES hub's links in the middle of an FES
// cycling training: the training goes on, records keep reaching the game and
// the boxes, no safety prompt comes up, the stop works and the report gives
// what the page showed. The junk holds no frame (see the simulators' garbage
// forms), so what is checked does not depend on chance.
void TestRunPageWithSimulator::garbageOnBothLinksDuringFesCycling()
{
    QFETCH(QString, garbage);
    const QString hubPath = m_dir->filePath(QStringLiteral("ttyFesGarbage"));
    SimulatorProcess hub(QStringLiteral(FES_HUB_SIM_PATH));
    QVERIFY(hub.start({QStringLiteral("--pty"), hubPath}));
    QVERIFY(m_dir->openDatabase());
    QVERIFY(m_dir->useSerialLinks(m_dir->filePath(QStringLiteral("ttySimPage")), hubPath));
    FesControlDialog *fes = FesControlDialog::getInstance();
    const auto dropFes = qScopeGuard([fes] { delete fes; });
    fes->setAutoConnectTiming(100, 20);
    QVERIFY(fes->openFesLink());
    fes->hide();
    QTRY_VERIFY_WITH_TIMEOUT(fes->isDeviceConnected(1), 10000);
    fes->setMuscleOpen(1, true);
    QUdpSocket game;
    QVERIFY(game.bind(QHostAddress(QHostAddress::LocalHost), 12000));

    DialogCloser closer;
    for (const char *report : {"TrainReport", "TrainReportTwoThree"})
        closer.answer(QLatin1String(report), QStringLiteral("noSave_Btn"), {"trainLength_Label", "spasmTimes_Label"});
    closer.confirmDiscards();
    GameDisplayPage page;
    page.show();
    QLabel *speed = label(page, "downRealSpeed_Label");
    QLabel *length = label(page, "length_Label");
    IceModule::getInstance()->setBicycleParam(TestTrainings::passiveLowerLimb());
    IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_FES_CYCLING);
    const auto ordinary = qScopeGuard([] { IceModule::getInstance()->setTrainKind(E_TRAIN_KIND_CYCLING); });
    page.findChild<QPushButton *>(QStringLiteral("start_Btn"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(speed->text(), QStringLiteral("12"), 10000);
    QVERIFY(hub.waitForLog(QStringLiteral("EVENT realtime box 1"), 5000));

    // Three bursts on each link, a moment apart, while records stream.
    for (int burst = 0; burst < 3; ++burst) {
        const int simFrom = m_sim->logSize();
        const int hubFrom = hub.logSize();
        m_sim->command(garbage);
        hub.command(garbage);
        QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT garbage"), 5000, simFrom));
        QVERIFY(hub.waitForLog(QStringLiteral("EVENT garbage"), 5000, hubFrom));
        QTest::qWait(200);
        QCOMPARE(shownSafetyPrompt(), QString());
    }

    // What comes after the junk still goes through.
    const int hubAfter = hub.logSize();
    gameSpeeds(game);
    QVERIFY2(hub.waitForLog(QStringLiteral("EVENT realtime box 1 b0 0 b1 12 "), 5000, hubAfter),
             qPrintable(hub.log().mid(hubAfter)));
    // The game gets 0.3 of the crank speed.
    QList<double> speeds;
    QTRY_VERIFY_WITH_TIMEOUT(!(speeds += gameSpeeds(game)).isEmpty(), 5000);
    for (double gameSpeed : speeds)
        QVERIFY2(qAbs(gameSpeed - 3.6) < 0.01, qPrintable(QString::number(gameSpeed)));
    QCOMPARE(speed->text(), QStringLiteral("12"));
    QCOMPARE(page.runState(), quint8(E_RUN_RUNNING));
    QVERIFY(!page.trainerSilent());
    QVERIFY(fes->isDeviceConnected(1));
    QCOMPARE(shownSafetyPrompt(), QString());
    QVERIFY(closer.seen().isEmpty());

    // The stop ends it; the report has no spasm and the distance shown.
    m_sim->command(QStringLiteral("rate 0"));
    QTest::qWait(300);
    const QString shown = QString::number(length->text().chopped(1).toDouble(), 'f', 0);
    const int stopFrom = m_sim->logSize();
    page.findChild<QPushButton *>(QStringLiteral("stop_Btn"))->click();
    QVERIFY(m_sim->waitForLog(QStringLiteral("EVENT stop"), 5000, stopFrom));
    QTRY_COMPARE_WITH_TIMEOUT(closer.seen().size(), 1, 5000);
    m_sim->command(QStringLiteral("rate 50"));
    QCOMPARE(closer.seen().first().texts.value("trainLength_Label"), shown);
    QCOMPARE(closer.seen().first().texts.value("spasmTimes_Label"), QStringLiteral("0"));
    QCOMPARE(shownSafetyPrompt(), QString());
}
