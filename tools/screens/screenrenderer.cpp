/*
 * Drives the console's real windows to render its pages and dialogs as PNG files. prepare must run
 * first: it makes the output folder, lays out an installation, starts the trainer and hub
 * simulators on pseudo-terminals, fills the database with sample patients and trainings, builds
 * the login and main windows, connects the four FES boxes and starts a training, collecting each
 * failure in m_errors. renderAll then calls renderLanguage once per language; every grab goes
 * through grabShown, so the layout lint sees it, and save writes the picture and files the lint's
 * findings for the report. finish stops the training and the boxes and switches back to Chinese.
 */
#include "screenrenderer.h"
#include "trainingparams.h"

#include "app/cmainwindow.h"
#include "app/devicelinkbanner.h"
#include "app/languagemanager.h"
#include "app/loginwidget.h"
#include "app/mainwindowpagecontrol.h"
#include "app/startup.h"
#include "comm/ccommunicateapi.h"
#include "data/cdatabaseinterface.h"
#include "data/currentuserdata.h"
#include "data/databaselinkwatch.h"
#include "data/datarecords.h"
#include "data/deletereportdialog.h"
#include "data/deleteuserdialog.h"
#include "data/movetrainingsdialog.h"
#include "data/progressdialog.h"
#include "data/reportfigures.h"
#include "data/selectuserdialog.h"
#include "data/trainreport.h"
#include "data/trainreportthreetwo.h"
#include "data/trainreporttwothree.h"
#include "data/trainreporttwotwo.h"
#include "data/userdialog.h"
#include "data/usermanager.h"
#include "fes/channeldialog.h"
#include "fes/channelonlydialog.h"
#include "fes/fescontroldialog.h"
#include "fes/fessetting.h"
#include "fes/fesstatuschip.h"
#include "settings/questiondialog.h"
#include "game/gamecontrol.h"
#include "settings/emergencystopdialog.h"
#include "settings/horizontaltoverticaldialog.h"
#include "settings/machinestartdialog.h"
#include "settings/maiboxueyangdialog.h"
#include "settings/noticedialog.h"
#include "settings/paramtipsdialog.h"
#include "settings/quitbyspeeddialog.h"
#include "settings/settingwidget.h"
#include "settings/shutdeondialog.h"
#include "settings/sounddialog.h"
#include "settings/spasmtipsdialog.h"
#include "settings/torquedialog.h"
#include "settings/verticaltohorizondialog.h"
#include "training/advanceddialog.h"
#include "training/armorleg.h"
#include "training/gamedisplaypage.h"
#include "training/icemodule.h"
#include "training/prescriptiondialog.h"
#include "training/trainingparamsetting.h"
#include "training/trainingtypes.h"

#include "simulatorprocess.h"
#include "testinstalldir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>

namespace {

// Pages and full-size dialogs are resized to this, and composed pictures use it as their canvas.
const QSize Screen(1920, 1080);
// The first sample patient; all the trainings on the records page belong to it.
const quint32 CurrentPatient = 100001;
const QColor GameAreaColour(52, 72, 96);

// Plain data, so the table below can be a constant array. Its texts are UTF-8 and become QStrings
// in patientOf.
struct SamplePatient {
    quint32 id;
    const char *name;
    quint32 sex;
    quint32 age;
    const char *phone;
    const char *note;
};

// The first entry is the current patient; the last one has an empty note.
const SamplePatient Patients[] = {
    {CurrentPatient, "阿卜杜热合曼·买买提依明", 0, 58, "13800001111", "左侧偏瘫，脑梗死后第六周"},
    {100002, "李秀兰", 1, 66, "13900002222", "右膝置换术后"},
    {100003, "王小明", 0, 34, "13700003333", "脊髓损伤，不完全性"},
    {100004, "欧阳明珠", 1, 72, "13600004444", "帕金森病，步态训练"},
    {100005, "陈志强", 0, 49, "13500005555", ""},
};

ST_PatientMsg patientOf(const SamplePatient &sample)
{
    // Only the sample's fields are set. The body part and birthday are left to the caller: prepare
    // sets the body part and addSampleData the birthday.
    ST_PatientMsg patient;
    patient.ID = sample.id;
    patient.name = QString::fromUtf8(sample.name);
    patient.sex = sample.sex;
    patient.age = sample.age;
    patient.phone = QString::fromUtf8(sample.phone);
    patient.markMsg = QString::fromUtf8(sample.note);
    return patient;
}

// A finished training with every figure filled in.
ST_TrainReport sampleReport(int bodyIndex, int mode)
{
    // All patient fields come from Patients[0], and the caller's body index and mode tell reports
    // apart. addSampleData overwrites the start time and training time to vary its trainings.
    ST_TrainReport report;
    report.ID = CurrentPatient;
    report.name = QString::fromUtf8(Patients[0].name);
    report.sex = Patients[0].sex;
    report.phone = QString::fromUtf8(Patients[0].phone);
    report.age = Patients[0].age;
    report.bodyIndex = bodyIndex;
    report.trainMode = mode;
    report.markMsg = QString::fromUtf8(Patients[0].note);
    report.trainTime = 20;
    report.leftBalance = 56;
    report.rightBalance = 44;
    report.upLimpLength = 1.8f;
    report.downLimpLength = 3.6f;
    report.activeTime = 12;
    report.passiveTime = 8;
    report.spasmTimes = 1;
    report.maxResistance = 8;
    report.averangeResistance = 4.5f;
    report.minResistance = 1;
    report.startTimeStr = QStringLiteral("2026-12-10 09:30:00");
    report.averageSpeed = 24;
    report.maxSpeed = 35;
    report.endReason = E_END_EMERGENCY;
    report.operatorName = QStringLiteral("qtmv");
    report.setSpeed = 30;
    report.setResistance = 5;
    report.trainDirection = 1;
    report.spasmProtect = 1;
    report.spasmLevel = 1;
    return report;
}

QAbstractButton *buttonOf(QWidget *parent, const char *name)
{
    // Searches all descendants by object name and returns null when there is no such button.
    return parent->findChild<QAbstractButton *>(QLatin1String(name));
}

void click(QWidget *parent, const char *name)
{
    // A missing button is passed over without an error, so the run goes on and the picture shows
    // the page unchanged.
    if (QAbstractButton *button = buttonOf(parent, name))
        button->click();
}

} // namespace

ScreenRenderer::ScreenRenderer(const QString &outDir)
    : m_outDir(QDir(outDir).absolutePath())
{
}

ScreenRenderer::~ScreenRenderer()
{
    // The windows are destroyed before the simulator processes, the reverse of the order prepare
    // made them in.
    m_window.reset();
    m_login.reset();
    m_hub.reset();
    m_trainer.reset();
}

void ScreenRenderer::settle(int ms)
{
    // qWait keeps processing events while it waits, so timers, serial data and posted layouts run
    // during the pause.
    QTest::qWait(ms);
}

bool ScreenRenderer::prepare()
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_outDir)) {
        m_errors << QStringLiteral("cannot make %1").arg(m_outDir);
        return false;
    }
    m_dir = std::make_unique<TestInstallDir>();
    if (!m_dir->isValid()) {
        m_errors << QStringLiteral("cannot lay out the installation (is the build complete?)");
        return false;
    }
    // Steps run in order: the database opens only after the simulators are up, and sample data
    // goes only into an open database.
    if (!startSimulators() || !m_dir->openDatabase() || !addSampleData())
        return false;
    TrainingTypes::registerMetaTypes();
    GameControl::getInstance()->readGameConfig();
    // The style sheet is applied before any window is built.
    applyStyleSheet();

    m_login = std::make_unique<LoginWidget>();
    m_window = std::make_unique<CMainWindow>();
    m_window->resize(Screen);
    m_window->show();
    // The patient page installs its default patient shortly after it is built;
    // the sample patient is chosen after that, as a therapist would.
    settle(UserManager::DefaultUserDelayMs + 200);
    ST_PatientMsg patient = patientOf(Patients[0]);
    // The stored sample has no body part, so the current patient is set to lower limb here.
    patient.bodyIndex = E_PART_LOWER;
    CurrentUserData::getInstance()->setCurrentUserMsg(patient);
    // Neither step stops prepare early; each adds its own error, and the return value reflects all
    // of them.
    connectFesBoxes();
    startTraining();
    return m_errors.isEmpty();
}

bool ScreenRenderer::startSimulators()
{
    // Both links are paths inside the test installation, where each simulator places its pty's
    // link.
    const QString trainerLink = m_dir->filePath(QStringLiteral("ttyTrainer"));
    const QString hubLink = m_dir->filePath(QStringLiteral("ttyFesHub"));
    m_trainer = std::make_unique<SimulatorProcess>(QStringLiteral(TRAINER_SIM_PATH));
    m_hub = std::make_unique<SimulatorProcess>(QStringLiteral(FES_HUB_SIM_PATH));
    // The hub is started only after the trainer has started.
    if (!m_trainer->start({QStringLiteral("--pty"), trainerLink, QStringLiteral("--rate"), QStringLiteral("20")})) {
        m_errors << QStringLiteral("trainer-sim did not start: %1").arg(m_trainer->log());
        return false;
    }
    if (!m_hub->start({QStringLiteral("--pty"), hubLink})) {
        m_errors << QStringLiteral("fes-hub-sim did not start: %1").arg(m_hub->log());
        return false;
    }
    // The configuration is pointed at the links only after both processes are running.
    if (!m_dir->useSerialLinks(trainerLink, hubLink)) {
        m_errors << QStringLiteral("cannot point the configuration at the simulators");
        return false;
    }
    return CCommunicateAPI::getInstance()->hasTransport();
}

bool ScreenRenderer::addSampleData()
{
    CDatabaseInterface *db = CDatabaseInterface::getInstance();
    for (const SamplePatient &sample : Patients) {
        ST_PatientMsg patient = patientOf(sample);
        // The birthday is derived from the age: age 58 gives today's date 58 years back.
        patient.birthday = QDate::currentDate().addYears(-int(sample.age));
        if (!db->insertRowTable(QStringLiteral("PatientTable"), patientMsgToVariantMap(patient))) {
            m_errors << QStringLiteral("cannot store patient %1").arg(sample.id);
            return false;
        }
    }
    // Finished trainings of the current patient, newest first in the list.
    const QPair<int, int> trainings[] = {{1, 0}, {1, 1}, {2, 4}, {3, 0}, {0, 2}, {2, 5}, {1, 10}};
    const QDateTime first(QDate(2026, 12, 1), QTime(9, 30));
    for (int i = 0; i < int(sizeof trainings / sizeof trainings[0]); ++i) {
        ST_TrainReport report = sampleReport(trainings[i].first, trainings[i].second);
        // Training i starts i days and i*1500 seconds after the first, so i = 2 starts two days
        // and 50 minutes later.
        report.startTimeStr = first.addDays(i).addSecs(i * 1500).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // Training time cycles through 15, 20 and 25 minutes, and the score rises by 5 from 60, so
        // the seventh scores 90.
        report.trainTime = 15 + 5 * (i % 3);
        ST_TrainRecord record;
        record.ID = CurrentPatient;
        record.startTimeStr = report.startTimeStr;
        record.startTime = QDateTime::fromString(record.startTimeStr, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        record.trainTime = report.trainTime;
        record.score = 60 + 5 * i;
        record.bodyPart = ReportFigures::partName(report.bodyIndex);
        record.trainMode = TrainingTypes::trainModeName(report.trainMode);
        // Only the second training's record ends by emergency stop; the others end with time up.
        record.endReason = i == 1 ? E_END_EMERGENCY : E_END_TIME_UP;
        // Record and report are stored as a pair, and a failure of either stops with one message.
        if (!db->insertRowTable(QStringLiteral("TrainRecordTable"), trainRecordToVariantMap(record))
            || !db->insertRowTable(QStringLiteral("TrainReportTable"), trainReportToVariantMap(report))) {
            m_errors << QStringLiteral("cannot store a training");
            return false;
        }
    }
    // Two trainings done before a patient was chosen: listed as unassigned.
    for (int i = 0; i < 2; ++i) {
        ST_TrainReport report = sampleReport(1, 0);
        // The default patient ID marks these trainings as unassigned. They are dated ten and
        // eleven days after the first training.
        report.ID = qint32(CurrentUserData::DefaultPatientID);
        report.name = QStringLiteral("未分配");
        report.startTimeStr = first.addDays(10 + i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        report.endReason = E_END_TIME_UP;
        // Here the record is derived from the report by trainRecordOf instead of being built field
        // by field.
        if (!db->insertRowTable(QStringLiteral("TrainRecordTable"),
                                trainRecordToVariantMap(ReportFigures::trainRecordOf(report)))
            || !db->insertRowTable(QStringLiteral("TrainReportTable"), trainReportToVariantMap(report))) {
            m_errors << QStringLiteral("cannot store an unassigned training");
            return false;
        }
    }
    return true;
}

// As start-up applies it.
void ScreenRenderer::applyStyleSheet()
{
    QFile file(QString::fromLatin1(StartUp::StyleSheetPath));
    // A missing style sheet is recorded as an error, but prepare carries on and reports it at the
    // end.
    if (!file.open(QIODevice::ReadOnly)) {
        m_errors << QStringLiteral("no style sheet at %1").arg(file.fileName());
        return;
    }
    qApp->setStyleSheet(QString::fromLatin1(file.readAll()));
}

void ScreenRenderer::connectFesBoxes()
{
    FesControlDialog *link = FesControlDialog::getInstance();
    link->setAutoConnectTiming(200, 50);
    if (!link->openFesLink()) {
        m_errors << QStringLiteral("cannot open the FES hub link");
        return;
    }
    // Polls every 100 ms for up to 15 s until boxes 1 to 4 report connected. The check after the
    // loop decides, so a connection that lands just as time runs out still counts.
    QDeadlineTimer deadline(15000);
    auto allConnected = [link] {
        for (int box = 1; box <= 4; ++box)
            if (!link->isDeviceConnected(box))
                return false;
        return true;
    };
    while (!allConnected() && !deadline.hasExpired())
        settle(100);
    if (!allConnected())
        m_errors << QStringLiteral("the FES boxes did not connect");
    // Hidden so it does not cover the pages; renderFesPages shows it again for its own picture.
    link->hide();
}

// Upper and lower limb together, passive, so that both limbs' figures move.
void ScreenRenderer::startTraining()
{
    GameControl::getInstance()->setCurrentGameID(3);
    // passiveLowerLimb fills in the rest of the parameters, and the limb, mode and speed are then
    // overridden.
    ST_BicycleParam param = TestTrainings::passiveLowerLimb(20);
    param.trainLimp = E_PART_UPPER_AND_LOWER;
    param.trainMode = E_MODE_PASSIVE_UPPER_AND_LOWER;
    param.trainSpeed = 18;
    IceModule::getInstance()->setBicycleParam(param);
    GameDisplayPage *page = m_window->gameDisplayPage();
    page->resize(Screen);
    page->show();
    // The run page is started through its own start button.
    click(page, "start_Btn");
    auto *speed = page->findChild<QLabel *>(QStringLiteral("downRealSpeed_Label"));
    QDeadlineTimer deadline(15000);
    // Waits up to 15 s for the lower limb's shown speed to become non-zero. toInt gives 0 for
    // empty or non-numeric text, so that also counts as not moving yet.
    while (speed && speed->text().toInt() == 0 && !deadline.hasExpired())
        settle(100);
    if (!speed || speed->text().toInt() == 0)
        m_errors << QStringLiteral("the training on the run page did not start moving");
    // It stays shown: showing the run page again starts it afresh.
}

void ScreenRenderer::renderAll()
{
    renderLanguage(E_LANGUAGE_CN);
    renderLanguage(E_LANGUAGE_EN);
}

void ScreenRenderer::finish()
{
    // m_window is null when prepare stopped before building it.
    if (m_window)
        m_window->gameDisplayPage()->slotAboutToQuit();
    FesControlDialog::closeAllDevices();
    // Ends in Chinese whichever language was rendered last.
    LanguageManager::getInstance()->switchLanguage(E_LANGUAGE_CN);
    settle(200);
}

void ScreenRenderer::renderLanguage(int language)
{
    // As the operator switches it, on the settings page (its pictures and
    // button looks follow its own buttons), which goes through LanguageManager.
    auto *settings = m_window->findChild<SettingWidget *>();
    if (auto *button = buttonOf(settings, language == E_LANGUAGE_EN ? "EN_RadioButton" : "CH_RadioButton"))
        button->setChecked(true);
    // switchLanguage is skipped when the language is already the one asked for.
    if (LanguageManager::getInstance()->getLanguage() != language)
        LanguageManager::getInstance()->switchLanguage(language);
    // Delivers the queued LanguageChange events now, so retranslated texts are in place before the
    // first grab.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // The suffix goes into every file name and into each finding's key.
    m_suffix = language == E_LANGUAGE_EN ? QStringLiteral("_en") : QStringLiteral("_cn");
    renderEntryPages();
    renderPatientPages();
    renderReports();
    renderSetUpPages();
    renderRunPage();
    renderFesPages();
    renderBciPages();
    renderSettingsPages();
}

QPixmap ScreenRenderer::grabShown(QWidget *widget)
{
    // Shown and raised so the widget is laid out and on top; the 50 ms pause lets pending layouts
    // and paints happen before the lint and the grab.
    widget->show();
    widget->raise();
    settle(50);
    // Findings wait in m_pendingFindings until the next save assigns them to its picture.
    m_pendingFindings += LayoutLint::check(widget);
    return widget->grab();
}

QPixmap ScreenRenderer::showPage(int page)
{
    m_window->show();
    MainWindowPageControl::getInstance()->switchPage(page);
    // The page is switched through the page control, as the console does, and then the whole main
    // window is grabbed.
    return grabShown(m_window.get());
}

void ScreenRenderer::save(const QPixmap &picture, const QString &name)
{
    // Name "home" in the English pass gives OUTDIR/home_en.png.
    const QString path = QDir(m_outDir).filePath(name + m_suffix + QStringLiteral(".png"));
    // A null picture counts as a write failure. The findings are noted even when the write fails.
    if (picture.isNull() || !picture.save(path))
        m_errors << QStringLiteral("cannot write %1").arg(path);
    noteFindings(name + m_suffix);
}

// What the lint found on the windows grabbed for one picture, each finding
// once (the same widget shows on many pictures).
void ScreenRenderer::noteFindings(const QString &picture)
{
    for (const LayoutLint::Finding &finding : qAsConst(m_pendingFindings)) {
        // The key holds the language suffix but not the picture name, so a finding on the same
        // widget is reported once per language, under the first picture it appeared on.
        const QString key = m_suffix + finding.widget + finding.problem + finding.text;
        if (m_reportedKeys.contains(key))
            continue;
        m_reportedKeys.insert(key);
        QString text = finding.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Each report line holds the picture, widget path, problem and text, separated by tabs,
        // with the text's newlines turned into spaces.
        m_findings << QStringLiteral("%1\t%2\t%3\t%4").arg(picture, finding.widget, finding.problem, text);
    }
    m_pendingFindings.clear();
}

bool ScreenRenderer::writeLayoutReport()
{
    QFile report(QDir(m_outDir).filePath(QStringLiteral("layout-report.txt")));
    // Truncates any older report; with no findings the file is left empty.
    if (!report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    for (const QString &line : qAsConst(m_findings))
        report.write(line.toUtf8() + '\n');
    return true;
}

void ScreenRenderer::saveOver(const QPixmap &background, QWidget *dialog, const QString &name)
{
    const QPixmap front = grabShown(dialog);
    // The canvas is black wherever the background does not reach.
    QPixmap picture(Screen);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, background);
    // Centres the dialog: a 600x400 dialog lands at (660, 340). A dialog larger than the screen is
    // pinned to the top or left edge instead of starting off it.
    const QPoint at((Screen.width() - front.width()) / 2, (Screen.height() - front.height()) / 2);
    painter.drawPixmap(at.x() < 0 ? 0 : at.x(), at.y() < 0 ? 0 : at.y(), front);
    painter.end();
    // Hidden after the grab so it does not remain open for later pictures; the findings from its
    // grab go with this picture.
    dialog->hide();
    save(picture, name);
}

void ScreenRenderer::renderEntryPages()
{
    m_login->resize(Screen);
    const QPixmap login = grabShown(m_login.get());
    save(login, QStringLiteral("login"));
    ShutdeonDialog shutdown;
    // The shutdown dialog is drawn over the login picture.
    saveOver(login, &shutdown, QStringLiteral("shutdown"));
    m_login->hide();

    const QPixmap home = showPage(MAIN_PAGE);
    save(home, QStringLiteral("home"));
    // The clinic's database server out of reach: the strip over every page.
    DatabaseLinkWatch::getInstance()->reportLost();
    // Only this picture is taken between reportLost and reportRestored, so only it carries the
    // strip.
    save(grabShown(m_window.get()), QStringLiteral("home_server_lost"));
    DatabaseLinkWatch::getInstance()->reportRestored();
    NoticeDialog serverNotice;
    // The texts are translated under the DatabaseStartCheck context, so the English pass gets
    // English wording; the server and error details are fixed sample values.
    serverNotice.setNotice(QCoreApplication::translate("DatabaseStartCheck", "警告"),
                           QCoreApplication::translate("DatabaseStartCheck",
                                                       "无法连接数据库服务器 %1（%2）。\n"
                                                       "控制台会自动重试。训练可以照常进行，训练报告会暂存在本机，"
                                                       "连接恢复后自动保存。")
                               .arg(QStringLiteral("velmorant on 192.168.1.10:5432"),
                                    QStringLiteral("Connection refused")));
    saveOver(home, &serverNotice, QStringLiteral("notice_server_unreachable"));
    NoticeDialog notice;
    notice.setNotice(QCoreApplication::translate("CMainWindow", "提示"),
                     QCoreApplication::translate("CMainWindow", "游戏未能启动，请检查游戏的安装后重试。"));
    saveOver(home, &notice, QStringLiteral("notice"));
}

void ScreenRenderer::renderPatientPages()
{
    auto *users = m_window->findChild<UserManager *>();
    // Refreshed so the table lists the sample patients stored by prepare.
    users->slotUpdateUserTable();
    save(showPage(USER_PAGE), QStringLiteral("patients"));
    // The trainings of the patient tapped in the list.
    emit users->signalCheckUserChanged(int(CurrentPatient));
    const QPixmap page = grabShown(m_window.get());
    save(page, QStringLiteral("records"));

    UserDialog edit;
    // The edit dialog loads the current patient; the new-patient dialog gets ID 0.
    edit.setUserMsgType(UserDialog::EDIT_USER, CurrentPatient);
    saveOver(page, &edit, QStringLiteral("patient_dialog"));
    UserDialog add;
    add.setUserMsgType(UserDialog::NEW_USER, 0);
    saveOver(page, &add, QStringLiteral("patient_dialog_new"));

    ProgressDialog progress;
    // Full-screen, so it is saved on its own rather than over a background.
    progress.resize(Screen);
    progress.setPatient(qint32(CurrentPatient), QStringLiteral("阿卜杜热合曼·买买提依明"), ProgressQueries::Range::all());
    save(grabShown(&progress), QStringLiteral("record_progress"));
    progress.hide();

    SelectUserDialog select;
    select.setUserMessage(CurrentUserData::getInstance()->getCurrentUserMsg());
    saveOver(page, &select, QStringLiteral("patient_select"));
    DeleteUserDialog removeUser;
    saveOver(page, &removeUser, QStringLiteral("patient_delete"));
    DeleteReportDialog removeReport;
    saveOver(page, &removeReport, QStringLiteral("record_delete"));

    // The trainings done without a chosen patient, and where they go.
    emit users->signalCheckUserChanged(int(CurrentUserData::DefaultPatientID));
    const QPixmap unassigned = grabShown(m_window.get());
    save(unassigned, QStringLiteral("records_unassigned"));
    MoveTrainingsDialog move;
    ST_PatientMsg patient;
    patient.ID = CurrentPatient;
    patient.name = QStringLiteral("阿卜杜热合曼·买买提依明");
    // The move dialog is offered a single target patient.
    move.setPatients({patient});
    saveOver(unassigned, &move, QStringLiteral("record_move"));
}

void ScreenRenderer::renderReports()
{
    // The patients page is the background for every report, and each report is resized to the full
    // screen before saveOver.
    const QPixmap background = showPage(USER_PAGE);
    TrainReport report;
    // Each report type gets a sample with its own body index and mode; the second argument is the
    // same for all four.
    report.fillReport(sampleReport(2, 5), 1);
    TrainReportTwoTwo twoTwo;
    twoTwo.fillReport(sampleReport(3, 0), 1);
    TrainReportTwoThree twoThree;
    twoThree.fillReport(sampleReport(1, 0), 1);
    TrainReportThreeTwo threeTwo;
    threeTwo.fillReport(sampleReport(3, 1), 1);
    const QPair<QDialog *, const char *> dialogs[] = {{&report, "report_trainreport"},
                                                      {&twoTwo, "report_twotwo"},
                                                      {&twoThree, "report_twothree"},
                                                      {&threeTwo, "report_threetwo"}};
    for (const auto &dialog : dialogs) {
        dialog.first->resize(Screen);
        saveOver(background, dialog.first, QString::fromLatin1(dialog.second));
    }
}

void ScreenRenderer::renderSetUpPages()
{
    auto *setUp = m_window->findChild<ArmOrLeg *>();
    // Taken before any part button changes; it is also the background for the dialogs below.
    const QPixmap ordinary = showPage(BICYCLE_PARAM_PAGE);
    save(ordinary, QStringLiteral("setup_ordinary"));
    const QPair<const char *, const char *> parts[] = {{"upDownLimp_Button", "setup_ordinary_upperlower"},
                                                       {"verticalUpLimp_Button", "setup_ordinary_vertical"},
                                                       {"upLimp_Button", "setup_ordinary_upper"}};
    for (const auto &part : parts) {
        // Each part button is checked in turn and the whole window grabbed; a missing button skips
        // its picture.
        if (QAbstractButton *button = buttonOf(setUp, part.first)) {
            button->setChecked(true);
            save(grabShown(m_window.get()), QString::fromLatin1(part.second));
        }
    }
    // Checked again so the set-up page is left on lower limb.
    if (QAbstractButton *lower = buttonOf(setUp, "downLimp_Button"))
        lower->setChecked(true);
    save(showPage(FES_BICYCLE_PARAM_PAGE), QStringLiteral("setup_fescycling"));

    // The advanced and prescription dialogs are the set-up page's own children, not new ones; a
    // missing one is skipped.
    if (auto *advanced = setUp->findChild<AdvancedDialog *>())
        saveOver(ordinary, advanced, QStringLiteral("advanced"));
    if (auto *prescription = setUp->findChild<PrescriptionDialog *>())
        saveOver(ordinary, prescription, QStringLiteral("prescription"));
    HorizontalToVerticalDialog toVertical;
    saveOver(ordinary, &toVertical, QStringLiteral("horizontal_to_vertical"));
    VerticalToHorizonDialog toHorizontal;
    saveOver(ordinary, &toHorizontal, QStringLiteral("vertical_to_horizontal"));
    MachineStartDialog machineStart;
    saveOver(ordinary, &machineStart, QStringLiteral("machine_start"));

    const QPixmap parameters = showPage(TRAIN_PARAM_PAGE);
    save(parameters, QStringLiteral("trainparams"));
    ParamTipsDialog tips;
    // Translated under the TrainingParamSetting context, so the English pass shows English text.
    tips.setTipText(
        QCoreApplication::translate("TrainingParamSetting", "设定速度已超30r/min，确认使用该速度训练吗？"));
    saveOver(parameters, &tips, QStringLiteral("paramtips"));
}

void ScreenRenderer::renderRunPage()
{
    GameDisplayPage *page = m_window->gameDisplayPage();
    page->resize(Screen);
    // The page is translucent over the game's window; a plain dark area
    // stands in for the game.
    QPixmap run(Screen);
    // Filled first, so the translucent parts of the page show this colour.
    run.fill(GameAreaColour);
    QPainter painter(&run);
    painter.drawPixmap(0, 0, grabShown(page));
    painter.end();
    save(run, QStringLiteral("run"));

    EmergencyStopDialog emergency;
    saveOver(run, &emergency, QStringLiteral("emergency_stop"));
    SpasmTipsDialog spasm;
    if (auto *text = spasm.findChild<QLabel *>(QStringLiteral("tips_Label")))
        text->setText(SpasmTipsDialog::tipsText(1));
    saveOver(run, &spasm, QStringLiteral("spasm"));
    QuitBySpeedDialog overSpeed;
    // Started so the dialog shows a running count, and stopped after the grab so its countdown
    // does not keep running.
    overSpeed.startCountDown();
    saveOver(run, &overSpeed, QStringLiteral("overspeed"));
    overSpeed.stopCountDown();

    // The trainer and the FES hub unplugged: the strip over the page.
    DeviceLinkBanner banner;
    // With FES configured, the banner reports both links, and both are marked lost.
    banner.setFesConfigured(true);
    banner.slotTrainerLinkChanged(false);
    banner.slotFesLinkChanged(false);
    const QPixmap strip = grabShown(&banner);
    QPixmap lost = run;
    QPainter over(&lost);
    // The banner is drawn at its own position over a copy of the run picture.
    over.drawPixmap(banner.pos(), strip);
    over.end();
    banner.hide();
    save(lost, QStringLiteral("run_device_lost"));
}

void ScreenRenderer::renderFesPages()
{
    auto *fes = m_window->findChild<FesSetting *>();
    save(showPage(FES_PARAM_PAGE), QStringLiteral("fes_pure"));
    const QPixmap cycling = showPage(FES_BICYCLE_FES_PAGE);
    save(cycling, QStringLiteral("fes_cycling"));

    FesControlDialog *boxes = FesControlDialog::getInstance();
    // The box dialog hidden in connectFesBoxes is shown over the cycling page; saveOver hides it
    // again.
    saveOver(cycling, boxes, QStringLiteral("fes_boxes"));
    if (auto *channel = fes->findChild<ChannelDialog *>()) {
        // The channel, muscle and maximum current are filled in before the grab.
        channel->setChannel(1);
        channel->selectMuscle(1);
        channel->setMaxCurrent(25);
        saveOver(cycling, channel, QStringLiteral("fes_channel"));
    }
    if (auto *only = fes->findChild<ChannelOnlyDialog *>()) {
        only->setChannel(2);
        saveOver(cycling, only, QStringLiteral("fes_channel_only"));
    }
    renderFesRunning();
}

// A pure FES treatment as the chips show it (told by hand: nothing
// stimulates), the question on leaving its page, and the home page with the
// treatment kept running.
void ScreenRenderer::renderFesRunning()
{
    // Every chip in the window gets the same state through direct slot calls.
    const QList<FesStatusChip *> chips = m_window->findChildren<FesStatusChip *>();
    MotionState running;
    running.active = MotionDriver::PureFes;
    for (FesStatusChip *chip : chips) {
        // Box 1's battery is set to 80 on every chip.
        chip->slotBatteryChanged(1, 80);
        chip->slotMotionStateChanged(running);
        chip->slotTreatmentMinutes(12);
    }
    const QPixmap page = showPage(FES_PARAM_PAGE);
    save(page, QStringLiteral("fes_pure_running"));
    QuestionDialog question;
    question.setQuestion(QCoreApplication::translate("FesSetting", "提示"),
                         QCoreApplication::translate("FesSetting", "电刺激仍在进行。离开本页前是否停止电刺激？"),
                         QCoreApplication::translate("FesSetting", "停止电刺激"),
                         QCoreApplication::translate("FesSetting", "继续电刺激"));
    saveOver(page, &question, QStringLiteral("fes_leave_question"));
    save(showPage(MAIN_PAGE), QStringLiteral("home_fes_running"));
    for (FesStatusChip *chip : chips)
        chip->slotMotionStateChanged(MotionState());
    save(showPage(MAIN_PAGE), QStringLiteral("home_fes_boxes"));
}

// The scene is QML in a QQuickWidget; offscreen it is drawn by Qt Quick's
// software renderer, which grab() reads.
void ScreenRenderer::renderBciPages()
{
    save(showPage(BRAIN_PAGE), QStringLiteral("bci_menu"));
    showPage(VISION_PAGE);
    // Gives the QML scene 1.5 s to load and draw. The grab uses m_window->grab rather than
    // grabShown, so the lint runs only in showPage.
    settle(1500);
    save(m_window->grab(), QStringLiteral("ssvep"));
    auto *view = m_window->findChild<QQuickWidget *>();
    QQuickItem *scene = view ? view->rootObject() : nullptr;
    // A missing view and a view without a root object both count as the scene not loading.
    if (!scene) {
        m_errors << QStringLiteral("the BCI scene did not load");
        return;
    }
    // Paused (its stop shows), then ended by the emergency button.
    scene->setProperty("phase", 2);
    // The 300 ms pause lets the scene redraw in its new phase before the grab.
    settle(300);
    save(m_window->grab(), QStringLiteral("ssvep_paused"));
    // Invoked by name on the root object; if the function is missing, invokeMethod just returns
    // false and the run goes on.
    QMetaObject::invokeMethod(scene, "cancelledByConsole", Q_ARG(QVariant, 5));
    settle(300);
    save(m_window->grab(), QStringLiteral("ssvep_stopped"));
}

void ScreenRenderer::renderSettingsPages()
{
    auto *settings = m_window->findChild<SettingWidget *>();
    showPage(SETTING_PAGE);
    // Each showing asks the controller for its version and shows the answer
    // a moment later.
    settings->setVersionDelay(300);
    // The delay takes effect on the next showing, hence the trip to the home page and back.
    showPage(MAIN_PAGE);
    showPage(SETTING_PAGE);
    auto *version = settings->findChild<QLabel *>(QStringLiteral("lowVersion_Label"));
    QDeadlineTimer deadline(5000);
    // Waits up to 5 s in 50 ms steps for the version label to fill; a missing label or a timeout
    // just goes on.
    while (version && version->text().isEmpty() && !deadline.hasExpired())
        settle(50);
    click(settings, "systemSetting_Btn");
    const QPixmap system = grabShown(m_window.get());
    save(system, QStringLiteral("settings_system"));
    click(settings, "secretManage_Btn");
    save(grabShown(m_window.get()), QStringLiteral("settings_password"));
    click(settings, "productMsg_Btn");
    save(grabShown(m_window.get()), QStringLiteral("settings_product"));
    // Clicking the system tab again leaves the page on it after the other tabs' pictures.
    click(settings, "systemSetting_Btn");

    TorqueDialog torque;
    saveOver(system, &torque, QStringLiteral("torque"));
    MaiBoXueyangDialog oximeter;
    saveOver(system, &oximeter, QStringLiteral("oximeter"));
    SoundDialog sound;
    saveOver(system, &sound, QStringLiteral("sound"));
}

