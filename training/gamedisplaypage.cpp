#include "training/gamedisplaypage.h"

#include "ui_gamedisplaypage.h"

#include "app/elidedtext.h"
#include "app/languagemanager.h"
#include "app/passwordstore.h"
#include "app/logcategories.h"
#include "app/devices.h"
#include "comm/ccommunicateapi.h"
#include "data/currentuserdata.h"
#include "data/trainreport.h"
#include "data/trainreportchooser.h"
#include "data/trainreportthreetwo.h"
#include "data/trainreporttwothree.h"
#include "data/trainreporttwotwo.h"
#include "game/gamecontrol.h"
#include "game/gamedatalink.h"
#include "game/gameendrule.h"
#include "game/quitgamedialog.h"
#include "settings/emergencystopdialog.h"
#include "settings/noticedialog.h"
#include "settings/paramtipsdialog.h"
#include "settings/quitbyspeeddialog.h"
#include "settings/sounddialog.h"
#include "settings/soundprompts.h"
#include "settings/spasmtipsdialog.h"
#include "settings/volumestate.h"
#include "training/spasmrule.h"
#include "training/devicemodes.h"
#include "training/emergencyrule.h"
#include "training/icemodule.h"
#include "training/motionowner.h"
#include "training/runpagereadouts.h"
#include "training/setpointstepper.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MinSpeed = 2;
constexpr int MaxSpeed = 55;
constexpr int QuestionSpeed = 30;
constexpr int MinResistance = 1;
constexpr int MaxResistance = 20;
constexpr double MetresPerCount = 0.6;

const QPoint LeftPanelIn(0, 120);
const QPoint LeftPanelOut(-430, 120);
const QPoint RightPanelIn(1490, 120);
const QPoint RightPanelOut(1920, 120);
const QPoint FirstLimbGroup(20, 284);
const QPoint SecondLimbGroup(20, 596);
constexpr int LeftPanelPadding = 20; // under the panel's last section

// Remaining time as minutes and seconds ("19:59"), next to its "min" caption.
QString remainTimeText(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

const char *const ConnectedPicture = ":/DependFile/Source/signal/deviceConnected.png";
const char *const DisconnectedPicture = ":/DependFile/Source/signal/deviceDisconnected.png";

} // namespace


GameDisplayPage::GameDisplayPage(QWidget *parent)
    : GameDisplayPage(Devices::instance(), parent)
{
}

GameDisplayPage::GameDisplayPage(Devices *devices, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GameDisplayPage)
    , m_owner(devices->owner())
{
    // The page's pictures live in the static library.
    Q_INIT_RESOURCE(runpage);
    ui->setupUi(this);
    VolumeState::instance()->follow(ui->sound_Button);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
    setAttribute(Qt::WA_TranslucentBackground);

    m_gameLink = new GameDataLink(devices->gameSocket(), this);
    connect(m_gameLink, &GameDataLink::signalGameStateChanged, this, &GameDisplayPage::signalGameStateChanged);
    connectGameEnd();
    createAnimations();
    m_directionGroup = new QButtonGroup(this);
    m_directionGroup->setExclusive(true);
    m_directionGroup->addButton(ui->forward_Btn);
    m_directionGroup->addButton(ui->backward_Btn);
    m_fesLabels = {ui->channelB1_Label, ui->channelB2_Label, ui->channelB3_Label, ui->channelB4_Label,
                   ui->channelB5_Label, ui->channelB6_Label, ui->channelB7_Label, ui->channelB8_Label};

    m_spasmDialog = new SpasmTipsDialog;
    m_emergencyDialog = new EmergencyStopDialog;
    m_quitGameDialog = new QuitGameDialog;
    m_quitBySpeedDialog = new QuitBySpeedDialog;
    m_soundDialog = new SoundDialog;
    m_trainReportDialog = new TrainReport;
    m_reportTwoTwo = new TrainReportTwoTwo;
    m_reportTwoThree = new TrainReportTwoThree;
    m_reportThreeTwo = new TrainReportThreeTwo;

    ui->stop_Btn->hide();
    ui->pause_Btn->hide();
    ui->heart_GroupBox->hide();
    ui->debug_GroupBox->hide();
    fitLeftPanel();

    createReadouts();
    createSetpoints();
    connectSources(devices);
    connectOwner();
    applyLanguagePictures();
}

GameDisplayPage::~GameDisplayPage()
{
    delete m_spasmDialog;
    delete m_emergencyDialog;
    delete m_quitGameDialog;
    delete m_quitBySpeedDialog;
    delete m_soundDialog;
    delete m_trainReportDialog;
    delete m_reportTwoTwo;
    delete m_reportTwoThree;
    delete m_reportThreeTwo;
    delete ui;
}

void GameDisplayPage::createAnimations()
{
    m_leftAnimation = new QPropertyAnimation(ui->leftPage_GroupBox, "pos", this);
    m_leftAnimation->setDuration(1000);
    m_rightAnimation = new QPropertyAnimation(ui->rightPage_GroupBox, "pos", this);
    m_rightAnimation->setDuration(1000);
}

// Speed (2 to 55 r/min, asking above 30 before a training runs) and
// resistance (1 to 20), sent through the owner of motion.
void GameDisplayPage::createSetpoints()
{
    m_speed = new SetpointStepper(ui->upSpeed_Label, MinSpeed, MaxSpeed, this);
    m_speed->setQuestion(QuestionSpeed, tr("设定速度已超30r/min，确认使用该速度训练吗？"),
                         [this] { return m_runState != E_RUN_RUNNING; });
    m_speed->setSend([this](int rpm) {
        m_owner->setSpeed(rpm);
        m_bicycleParam.trainSpeed = quint8(rpm);
    });
    m_resistance = new SetpointStepper(ui->upForce_Label, MinResistance, MaxResistance, this);
    m_resistance->setSend([this](int level) {
        m_owner->setResistance(level);
        m_bicycleParam.trainResistance = quint8(level);
    });
}

void GameDisplayPage::createReadouts()
{
    RunPageReadouts::Labels labels;
    labels.upperSpeed = ui->upRealSpeed_Label;
    labels.lowerSpeed = ui->downRealSpeed_Label;
    labels.upperPower = ui->upRealPower_Label;
    labels.lowerPower = ui->downRealPower_Label;
    labels.leftBalance = ui->leftBalance_Label;
    labels.rightBalance = ui->rightBalance_Label;
    labels.length = ui->length_Label;
    labels.upperAngle = ui->leftHandAngle_label;
    labels.lowerAngle = ui->leftFootAngle_label;
    labels.modeTip = ui->warnTips_Label;
    labels.silentNotice = ui->trainerSilent_Frame;
    labels.balanceBar = ui->balance_Bar;
    m_readouts = new RunPageReadouts(labels, this);
}

void GameDisplayPage::connectSources(Devices *devices)
{
    IceModule *hub = IceModule::getInstance();
    connect(hub, &IceModule::signalSetBicycleParam, this, &GameDisplayPage::slotSetBicycleParam);
    connect(hub, &IceModule::signalSetFesBParam, this, &GameDisplayPage::slotSetChannelBData);
    connect(hub, &IceModule::signalSetFesAParam, this, &GameDisplayPage::slotSetChannelAData);
    // The device link hands out what its frames carry once its transport's
    // read handler has returned.
    CCommunicateAPI *link = devices->trainerApi();
    connect(link, &CCommunicateAPI::signalRealTimeRecord, this, &GameDisplayPage::slotReceiveData);
    connect(link, &CCommunicateAPI::signalVersionReceived, this, &GameDisplayPage::slotVersionReceived);
    connect(link, &CCommunicateAPI::signalAliveVerdict, this, &GameDisplayPage::slotAliveVerdict);
    connect(ui->back1_Btn, &QPushButton::clicked, this, &GameDisplayPage::slotBackClicked);
    connect(ui->back2_Btn, &QPushButton::clicked, this, &GameDisplayPage::slotBackClicked);
    connect(m_spasmDialog, &SpasmTipsDialog::signalResumeConfirmed, this,
            [this](int) { m_owner->resumeAfterSpasm(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &GameDisplayPage::slotAboutToQuit);
}

// Queued, also when the owner runs on this thread: what it tells is handled
// after its own handling of the record has returned.
void GameDisplayPage::connectOwner()
{
    const auto queued = Qt::QueuedConnection;
    connect(m_owner, &MotionOwner::signalStateChanged, this, &GameDisplayPage::slotMotionState, queued);
    connect(m_owner, &MotionOwner::signalRefused, this, &GameDisplayPage::slotRefused, queued);
    connect(m_owner, &MotionOwner::signalTrainingTick, this, &GameDisplayPage::slotTrainingTick, queued);
    connect(m_owner, &MotionOwner::signalTrainingStopped, this, &GameDisplayPage::slotTrainingStopped, queued);
    connect(m_owner, &MotionOwner::signalSpasm, this, &GameDisplayPage::slotSpasm, queued);
    connect(m_owner, &MotionOwner::signalDirectionChanged, this, &GameDisplayPage::slotDirectionChanged, queued);
    connect(m_owner, &MotionOwner::signalOverSpeedPrompt, this, &GameDisplayPage::slotOverSpeedPrompt, queued);
    connect(m_owner, &MotionOwner::signalOverSpeedRunOut, this, &GameDisplayPage::slotOverSpeedRunOut, queued);
    connect(m_owner, &MotionOwner::signalTrainerSilent, this, &GameDisplayPage::slotRecordSilenceChanged, queued);
}

void GameDisplayPage::setRecordSilenceInterval(int ms)
{
    MotionOwner *owner = m_owner;
    QMetaObject::invokeMethod(owner, [owner, ms] { owner->setSilenceInterval(ms); }, Qt::QueuedConnection);
}

void GameDisplayPage::setReadoutRefreshInterval(int ms)
{
    m_readouts->setRefreshInterval(ms);
}

// ---------------------------------------------------------------- game ended unasked

void GameDisplayPage::connectGameEnd()
{
    connect(m_gameLink, &GameDataLink::signalGameEndedUnasked, this, &GameDisplayPage::slotGameEndedUnasked);
    connect(m_gameLink, &GameDataLink::signalGameVanished, this, &GameDisplayPage::slotGameVanished);
}

bool GameDisplayPage::trainerDriven() const
{
    return m_runState == E_RUN_RUNNING || m_runState == E_RUN_PAUSED;
}

void GameDisplayPage::slotGameEndedUnasked()
{
    actOnGameEnd(false);
}

void GameDisplayPage::slotGameVanished()
{
    actOnGameEnd(true);
}

// Runs from the game link's handler: the notice shows without a modal loop,
// and the stop is asked of the owner, whose answer brings the report.
void GameDisplayPage::actOnGameEnd(bool vanished)
{
    const GameEndRule::Actions actions =
        GameEndRule::decide(vanished ? GameEndRule::End::Vanished : GameEndRule::End::Reported, trainerDriven());
    NoticeDialog::showNotice(GameEndRule::noticeTitle(), GameEndRule::noticeText(actions.notice));
    if (actions.stopTraining) {
        closeSpasmPrompt();
        setIdleButtons();
        ui->start_Btn->hide();
        m_owner->stopTraining(StopReason::GameEnd);
    } else if (actions.closePage) {
        m_gameLink->finishEndedGame();
    }
}

// ---------------------------------------------------------------- show and set-up

void GameDisplayPage::showEvent(QShowEvent *event)
{
    setIdleButtons();
    m_readouts->newTraining(m_trainPart, m_bicycleParam.trainMode);
    m_runState = E_RUN_STOPPED;
    m_trainingFlag = 0;
    m_stopAfterSpasmPrompt = false;
    m_trainReport.spasmTimes = 0;
    m_trainReport.upLimpLength = 0;
    m_trainReport.downLimpLength = 0;
    showSpasmCount(0);
    showProgress(0);
    ElidedText::setButtonText(ui->user_Btn, CurrentUserData::getInstance()->getCurrentUserMsg().name);
    ui->back1_Btn->show();
    ui->back2_Btn->show();
    ui->groupBox_6->setVisible(IceModule::getInstance()->getTrainKind() == E_TRAIN_KIND_FES_CYCLING);
    // A new training: nothing of the last one is counted.
    m_owner->prepareTraining(planOf(m_bicycleParam));
    if (!m_toldShown)
        m_owner->pageShown(MotionDriver::Training, true);
    m_toldShown = true;
    QWidget::showEvent(event);
}

// Leaving the page while its training runs stops it.
void GameDisplayPage::hideEvent(QHideEvent *event)
{
    if (m_toldShown)
        m_owner->pageShown(MotionDriver::Training, false);
    m_toldShown = false;
    QWidget::hideEvent(event);
}

void GameDisplayPage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 10));
}

void GameDisplayPage::setIdleButtons()
{
    ui->start_Btn->show();
    ui->pause_Btn->hide();
    ui->stop_Btn->hide();
}

// While running: pause and stop. While paused: continue (start) and stop, so
// that a paused training can be ended without moving the motor again.
void GameDisplayPage::setRunningButtons()
{
    const bool paused = m_runState == E_RUN_PAUSED;
    ui->start_Btn->setVisible(paused);
    ui->pause_Btn->setVisible(!paused);
    ui->stop_Btn->show();
}

void GameDisplayPage::slotSetBicycleParam(ST_BicycleParam param)
{
    ui->direction_Label->setText(param.trainDirection == 1 ? tr("正向") : tr("逆向"));
    m_setDirection = param.trainDirection;
    m_bicycleParam = param;
    m_trainPart = param.trainLimp;
    m_readouts->setPart(param.trainLimp);
    m_readouts->setMode(param.trainMode);
    m_remainSeconds = param.trainTime * 60;
    showProgress(0);
    m_spasmDialog->setDirection(param.spasmDirection);
    showTrainMode(param.trainMode);
    setControlsByMode(param.trainMode);
    setTrainPart(param.trainLimp);

    ui->upSpeed_Label->setText(QString::number(param.trainMode == E_MODE_ACTIVE ? 0 : param.trainSpeed));
    ui->upForce_Label->setText(QString::number(param.trainResistance));
    const QString remain = remainTimeText(param.trainTime * 60);
    if (param.trainLimp != E_PART_LOWER)
        ui->upRemainTime_Label->setText(remain);
    if (param.trainLimp == E_PART_LOWER || param.trainLimp == E_PART_UPPER_AND_LOWER)
        ui->downRemainTime_Label->setText(remain);

    ui->forward_Btn->setChecked(param.trainDirection == 1);
    ui->backward_Btn->setChecked(param.trainDirection == 0);
    const bool balanceShown = param.trainLimp != E_PART_UPPER_VERTICAL;
    for (QWidget *widget : {static_cast<QWidget *>(ui->leftBalance_Label), static_cast<QWidget *>(ui->rightBalance_Label),
                            static_cast<QWidget *>(ui->leftBalanceCaption_Label),
                            static_cast<QWidget *>(ui->rightBalanceCaption_Label),
                            static_cast<QWidget *>(ui->balance_Bar)})
        widget->setVisible(balanceShown);
    m_direction = param.trainDirection;
    fillReportPatient();
    m_owner->prepareTraining(planOf(param));
}

// What the owner needs of the training: the record, FES cycling or not, and
// whom and which game the data messages are for.
TrainingPlan GameDisplayPage::planOf(const ST_BicycleParam &param) const
{
    TrainingPlan plan;
    plan.param = param;
    plan.param.torqueLevel = IceModule::getInstance()->getTorqueLevel();
    plan.fesCycling = IceModule::getInstance()->getTrainKind() == E_TRAIN_KIND_FES_CYCLING;
    plan.patientID = int(CurrentUserData::getInstance()->getCurrentUserMsg().ID);
    plan.gameID = GameControl::getInstance()->getCurrentGameID();
    return plan;
}

// The report is the current patient's.
void GameDisplayPage::fillPatient(ST_TrainReport &report)
{
    const ST_PatientMsg patient = CurrentUserData::getInstance()->getCurrentUserMsg();
    report.ID = qint32(patient.ID);
    report.name = patient.name;
    report.sex = qint32(patient.sex);
    report.phone = patient.phone;
    report.age = patient.age;
    report.markMsg = patient.markMsg;
}

void GameDisplayPage::fillReportPatient()
{
    fillPatient(m_trainReport);
    m_trainReport.trainMode = m_bicycleParam.trainMode;
    m_trainReport.bodyIndex = m_bicycleParam.trainLimp;
    m_trainReport.trainTime = m_bicycleParam.trainTime;
    m_trainReport.leftBalance = 0;
    m_trainReport.rightBalance = 0;
}

void GameDisplayPage::showTrainMode(int mode)
{
    ui->upCurrentStage_Label->setText(TrainingTypes::trainModeName(mode));
}

void GameDisplayPage::setControlsByMode(int mode)
{
    bool speed = true;
    bool resistance = true;
    bool direction = true;
    if (mode == E_MODE_ACTIVE) {
        speed = false;
        direction = m_bicycleParam.trainLimp != E_PART_UPPER_VERTICAL;
    } else if (mode == E_MODE_PASSIVE || mode == E_MODE_ISOKINETIC || mode == E_MODE_PASSIVE_UPPER_AND_LOWER) {
        resistance = false;
    }
    ui->speed_Frame->setEnabled(speed);
    ui->force_Frame->setEnabled(resistance);
    ui->direction_Frame->setEnabled(direction);
    ui->upSpeedMinus_Btn->setEnabled(speed);
    ui->upSpeedPlus_Btn->setEnabled(speed);
    ui->upSpeed_Label->setEnabled(speed);
    ui->upForceMinus_Btn->setEnabled(resistance);
    ui->upForcePlus_Btn->setEnabled(resistance);
    ui->upForce_Label->setEnabled(resistance);
    ui->forward_Btn->setEnabled(direction);
    ui->backward_Btn->setEnabled(direction);
    applyLanguagePictures();
}

void GameDisplayPage::setTrainPart(int part)
{
    switch (part) {
    case E_PART_LOWER:
        ui->upLimp_GroupBox->hide();
        ui->downLimp_GroupBox->move(FirstLimbGroup);
        ui->downLimp_GroupBox->show();
        ui->title_Label->setText(tr("下肢训练"));
        break;
    case E_PART_UPPER_AND_LOWER:
        ui->upLimp_GroupBox->move(FirstLimbGroup);
        ui->downLimp_GroupBox->move(SecondLimbGroup);
        ui->upLimp_GroupBox->show();
        ui->downLimp_GroupBox->show();
        ui->title_Label->setText(tr("上下肢训练"));
        break;
    default:
        ui->downLimp_GroupBox->hide();
        ui->upLimp_GroupBox->move(FirstLimbGroup);
        ui->upLimp_GroupBox->show();
        ui->title_Label->setText(tr("上肢训练"));
        break;
    }
    fitLeftPanel();
}

// The left panel is a card as tall as the sections it shows: one limb box or
// two, with no empty space under them.
void GameDisplayPage::fitLeftPanel()
{
    int bottom = 0;
    for (QWidget *section : ui->leftPage_GroupBox->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (section->isVisibleTo(ui->leftPage_GroupBox))
            bottom = std::max(bottom, section->geometry().bottom() + 1);
    ui->leftPage_GroupBox->resize(ui->leftPage_GroupBox->width(), bottom + LeftPanelPadding);
}

void GameDisplayPage::showRemainTime(int seconds)
{
    const QString text = remainTimeText(seconds);
    ui->upRemainTime_Label->setText(text);
    ui->downRemainTime_Label->setText(text);
}

void GameDisplayPage::slotSetChannelBData(int *data, int size)
{
    if (!data || size < 1 || size > m_fesLabels.size())
        return;
    for (int i = 0; i < size; ++i)
        if (data[i] != 0)
            m_fesLabels.at(i)->setText(QString::number(data[i]));
}

void GameDisplayPage::slotSetChannelAData(int *data, int size)
{
    Q_UNUSED(data)
    Q_UNUSED(size)
}

// ---------------------------------------------------------------- run control

void GameDisplayPage::playPrompt(const char *baseName)
{
    SoundPrompts::play(QString::fromLatin1(baseName));
}

void GameDisplayPage::on_start_Btn_clicked()
{
    const bool resuming = m_runState == E_RUN_PAUSED;
    m_startWasResume = resuming;
    playPrompt("startTraining");
    ui->back1_Btn->hide();
    ui->back2_Btn->hide();
    m_runState = E_RUN_RUNNING;
    m_trainingFlag = 1;
    m_bicycleParam.controlState = resuming ? E_CONTROL_CONTINUE : E_CONTROL_START;
    setRunningButtons();
    // A training starts with what the page shows now (and the torque level,
    // the kind of training, the patient and the game of this moment).
    if (!resuming)
        m_owner->prepareTraining(planOf(m_bicycleParam));
    m_owner->startTraining();
    m_gameLink->sendGameStart();
}

void GameDisplayPage::on_pause_Btn_clicked()
{
    m_runState = E_RUN_PAUSED;
    m_trainingFlag = 2;
    m_bicycleParam.controlState = E_CONTROL_PAUSE;
    playPrompt("pauseTraining");
    m_gameLink->sendGamePause();
    m_owner->pauseTraining();
    setRunningButtons();
    m_readouts->pause();
}

void GameDisplayPage::on_stop_Btn_clicked()
{
    m_runState = E_RUN_STOPPED;
    // No record is expected of a stopped training.
    slotRecordSilenceChanged(false);
    ui->start_Btn->hide();
    ui->stop_Btn->hide();
    ui->pause_Btn->hide();
    m_owner->stopTraining(StopReason::Button);
}

// The training's settings go back to the catalogue's parameter row: a saved
// report stores it as the patient's prescription.
void GameDisplayPage::updatePrescription()
{
    GameControl *games = GameControl::getInstance();
    ST_TrainParam row = games->getTrainParam();
    // The direction the therapist set, not one a spasm reversed to.
    row.trainDirection = m_setDirection;
    row.trainSpeed = labelNumber(ui->upSpeed_Label);
    row.trainResistance = labelNumber(ui->upForce_Label);
    games->setTrainParam(row);
}

// How a training ended, as its report keeps it; the ends that bring no
// report are not named.
int GameDisplayPage::trainEndOf(StopReason reason)
{
    switch (reason) {
    case StopReason::Button: return E_END_STOP;
    case StopReason::Countdown: return E_END_TIME_UP;
    case StopReason::ThirdSpasm: return E_END_SPASM;
    case StopReason::GameEnd: return E_END_GAME;
    case StopReason::OverSpeed: return E_END_OVERSPEED;
    case StopReason::Emergency: return E_END_EMERGENCY;
    default: return E_END_UNKNOWN;
    }
}

void GameDisplayPage::slotTrainingStopped(StopReason reason, const ST_TrainReport &figures)
{
    m_bicycleParam.controlState = E_CONTROL_STOP;
    m_runState = E_RUN_STOPPED;
    m_trainReport = figures;
    fillPatient(m_trainReport);
    m_trainReport.endReason = trainEndOf(reason);
    m_trainReport.trainDirection = m_setDirection;
    m_trainReport.operatorName = PasswordStore::userName();
    if (m_spasmPromptPending || m_spasmDialog->isVisible()) {
        // The third spasm's prompt is read first; the report follows it.
        m_stopAfterSpasmPrompt = reason == StopReason::ThirdSpasm;
        if (m_stopAfterSpasmPrompt)
            return;
    }
    showStopped(reason);
}

void GameDisplayPage::showStopped(StopReason reason)
{
    switch (reason) {
    case StopReason::Button:
    case StopReason::ThirdSpasm:
    case StopReason::OverSpeed:
    case StopReason::GameEnd:
        showFullStop();
        break;
    case StopReason::Countdown:
        showTimeUp();
        break;
    case StopReason::Emergency:
        // The emergency dialog is up and the game was told to stop. The
        // report opens once the button is released: an emergency is what a
        // clinic must document.
        closeSpasmPrompt();
        ui->start_Btn->hide();
        ui->stop_Btn->hide();
        ui->pause_Btn->hide();
        updatePrescription();
        m_reportAfterRelease = true;
        break;
    default:
        setIdleButtons();
        ui->start_Btn->hide();
        break;
    }
}

// Stop, the third spasm, an over-speed run-out and a game that ended by
// itself: the report by part and mode, then the game is told to stop and the
// page closes with it.
void GameDisplayPage::showFullStop()
{
    updatePrescription();
    ui->start_Btn->hide();
    ui->stop_Btn->hide();
    ui->pause_Btn->hide();
    playPrompt("stopTraining");
    ST_GameData stopData = GameDataLink::makeStopGameData(int(CurrentUserData::getInstance()->getCurrentUserMsg().ID));
    m_gameLink->sendGameData(stopData);
    showReport(true);
    if (!m_panelsShown)
        open_Btn_clicked();
    m_gameLink->sendGameStop();
}

// The time ran out: the plain report, no voice, the buttons as they were.
void GameDisplayPage::showTimeUp()
{
    m_remainSeconds = 0;
    showRemainTime(0);
    showReport(false);
    if (!m_panelsShown)
        open_Btn_clicked();
    m_gameLink->sendGameStop();
}

void GameDisplayPage::showReport(bool byPartAndMode)
{
    TrainReportBase *dialog = byPartAndMode
        ? TrainReportChooser::pick(m_trainReport.bodyIndex, m_trainReport.trainMode, m_trainReportDialog,
                                   m_reportThreeTwo, m_reportTwoThree, m_reportTwoTwo)
        : m_trainReportDialog;
    // A stop while a report is still open leaves that report to be answered first.
    for (QWidget *report : {static_cast<QWidget *>(m_trainReportDialog), static_cast<QWidget *>(m_reportTwoTwo),
                            static_cast<QWidget *>(m_reportTwoThree), static_cast<QWidget *>(m_reportThreeTwo)}) {
        if (report->isVisible()) {
            qCWarning(lcTraining) << "a training report is still open; no second report is shown";
            return;
        }
    }
    dialog->setReportData(m_trainReport, 1);
}

// The report runs modally: it opens from the event loop, not from the handler
// of the record that told the release.
void GameDisplayPage::postReportAfterRelease()
{
    m_reportAfterRelease = false;
    QTimer::singleShot(0, this, [this] {
        qCInfo(lcTraining) << "emergency button released: the report of the stopped training opens";
        showReport(true);
    });
}

// Before the first start: the trainer is told to stop and the therapist asked.
void GameDisplayPage::slotBackClicked()
{
    m_owner->stopTraining(StopReason::Back);
    m_quitGameDialog->exec();
    if (m_quitGameDialog->getResult() == 1) {
        if (!m_panelsShown)
            open_Btn_clicked();
        m_gameLink->sendGameStop();
    }
}

void GameDisplayPage::slotTrainingTick(int remainSeconds, int trainSeconds)
{
    m_remainSeconds = remainSeconds;
    if (remainSeconds > 0)
        showRemainTime(remainSeconds);
    showProgress(trainSeconds);
}

// The session so far: time trained of the time set, as a bar and in figures.
void GameDisplayPage::showProgress(int trainedSeconds)
{
    const int total = std::max(1, int(m_bicycleParam.trainTime) * 60);
    trainedSeconds = std::clamp(trainedSeconds, 0, total);
    ui->session_ProgressBar->setMaximum(total);
    ui->session_ProgressBar->setValue(trainedSeconds);
    ui->progressTime_Label->setText(
        QStringLiteral("%1 / %2").arg(remainTimeText(trainedSeconds), remainTimeText(int(m_bicycleParam.trainTime) * 60)));
}

void GameDisplayPage::showSpasmCount(int count)
{
    ui->spasmCount_Label->setText(QStringLiteral("%1 / %2").arg(count).arg(SpasmRule::StoppingCount));
}

// The owner of motion stops the trainer when the console ends; the game is
// told here.
void GameDisplayPage::slotAboutToQuit()
{
    if (m_gameLink->isGameRunning()) {
        m_gameLink->sendGameStop();
        qCInfo(lcGame) << "quit while a game runs: the game was sent its stop";
    }
}

// The owner tells the release too (the record that told it may have closed
// no dialog).
void GameDisplayPage::slotMotionState(const MotionState &state)
{
    m_motion = state;
    if (m_reportAfterRelease && !state.emergency && !m_emergencyDialog->isVisible())
        postReportAfterRelease();
}

// The owner would not start (the emergency button is pressed): the page
// shows the training as it is.
void GameDisplayPage::slotRefused(MotionDriver driver, const QString &why)
{
    if (driver != MotionDriver::Training)
        return;
    qCWarning(lcTraining).noquote() << "the training did not start:" << why;
    if (m_motion.active == MotionDriver::Training)
        return;
    m_runState = m_startWasResume ? E_RUN_PAUSED : E_RUN_STOPPED;
    m_trainingFlag = m_startWasResume ? 2 : 0;
    m_bicycleParam.controlState = m_startWasResume ? E_CONTROL_PAUSE : E_CONTROL_STOP;
    if (m_startWasResume)
        setRunningButtons();
    else
        setIdleButtons();
}

// ---------------------------------------------------------------- speed, resistance, direction

int GameDisplayPage::labelNumber(const QLabel *label)
{
    return label->text().toInt();
}

void GameDisplayPage::on_upSpeedMinus_Btn_clicked() { m_speed->stepDown(); }
void GameDisplayPage::on_upSpeedPlus_Btn_clicked() { m_speed->stepUp(); }
void GameDisplayPage::on_upForceMinus_Btn_clicked() { m_resistance->stepDown(); }
void GameDisplayPage::on_upForcePlus_Btn_clicked() { m_resistance->stepUp(); }
void GameDisplayPage::on_upSpeedMinus_Btn_pressed() { m_speed->press(false); }
void GameDisplayPage::on_upSpeedMinus_Btn_released() { m_speed->release(false); }
void GameDisplayPage::on_upSpeedPlus_Btn_pressed() { m_speed->press(true); }
void GameDisplayPage::on_upSpeedPlus_Btn_released() { m_speed->release(true); }
void GameDisplayPage::on_upForceMinus_Btn_pressed() { m_resistance->press(false); }
void GameDisplayPage::on_upForceMinus_Btn_released() { m_resistance->release(false); }
void GameDisplayPage::on_upForcePlus_Btn_pressed() { m_resistance->press(true); }
void GameDisplayPage::on_upForcePlus_Btn_released() { m_resistance->release(true); }

// The owner sends the new direction; the page shows it at once.
void GameDisplayPage::on_forward_Btn_clicked()
{
    showDirection(m_direction != 0 ? 0 : 1);
    m_setDirection = m_direction;
    m_owner->toggleDirection();
}

void GameDisplayPage::on_backward_Btn_clicked()
{
    on_forward_Btn_clicked();
}

void GameDisplayPage::showDirection(quint8 direction)
{
    m_direction = direction;
    m_bicycleParam.trainDirection = direction;
    ui->direction_Label->setText(direction == 1 ? tr("正向") : tr("逆向"));
    ui->forward_Btn->setChecked(direction == 1);
    ui->backward_Btn->setChecked(direction == 0);
}

void GameDisplayPage::slotDirectionChanged(quint8 direction)
{
    if (direction != m_direction)
        showDirection(direction);
}

void GameDisplayPage::on_sound_Button_clicked()
{
    m_soundDialog->exec();
}

// ---------------------------------------------------------------- heartbeat and link

void GameDisplayPage::slotAliveVerdict(bool connected)
{
    IceModule::getInstance()->setConnected(connected ? 1 : 0);
    updateLinkPicture(connected);
}

void GameDisplayPage::slotVersionReceived(const QString &version)
{
    IceModule::getInstance()->setLowVersion(version);
}

void GameDisplayPage::updateLinkPicture(bool connected)
{
    ui->wifiSignal_Label->setPixmap(QPixmap(QString::fromLatin1(connected ? ConnectedPicture : DisconnectedPicture)));
    ui->wifiSignal_Label->setProperty("linkConnected", connected);
}

// ---------------------------------------------------------------- panels and language

void GameDisplayPage::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int x = int(std::lround(event->localPos().x()));
    if (x >= 435 && x <= 1481) {
        if (m_panelsShown)
            close_Btn_clicked();
        else
            open_Btn_clicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void GameDisplayPage::open_Btn_clicked()
{
    m_leftAnimation->setStartValue(LeftPanelOut);
    m_leftAnimation->setEndValue(LeftPanelIn);
    m_rightAnimation->setStartValue(RightPanelOut);
    m_rightAnimation->setEndValue(RightPanelIn);
    m_leftAnimation->start();
    m_rightAnimation->start();
    m_panelsShown = true;
}

void GameDisplayPage::close_Btn_clicked()
{
    m_leftAnimation->setStartValue(LeftPanelIn);
    m_leftAnimation->setEndValue(LeftPanelOut);
    m_rightAnimation->setStartValue(RightPanelIn);
    m_rightAnimation->setEndValue(RightPanelOut);
    m_leftAnimation->start();
    m_rightAnimation->start();
    m_panelsShown = false;
}

void GameDisplayPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->direction_Label->setText(m_direction == 1 ? tr("正向") : tr("逆向"));
        showTrainMode(m_bicycleParam.trainMode);
        setTrainPart(m_trainPart);
        applyLanguagePictures();
    }
    QWidget::changeEvent(event);
}

void GameDisplayPage::applyLanguagePictures()
{
    // The page's pictures carry no text; the enabled and disabled looks come
    // from the form's style sheet.
}

// ---------------------------------------------------------------- real-time data

// The readouts and the emergency dialog follow the records; what a record
// makes the trainer, the boxes and the game do was done by the owner of
// motion before the record got here.
void GameDisplayPage::slotReceiveData(const RealTimeRecord &record)
{
    // Once started, the readouts follow the cranks until the page closes
    // (after a stop or an emergency they show them coming to rest).
    if (m_trainingFlag == 1) {
        if (record.frameSize >= RealTimeRecord::TrainingFrameSize)
            handleTrainingData(record);
    } else if (record.frameSize >= RealTimeRecord::IdleFrameSize) {
        qCDebug(lcRealtime).noquote() << QStringLiteral("急停状态：") << record.emergency;
        handleEmergency(record, false);
    }
}

void GameDisplayPage::handleTrainingData(RealTimeRecord record)
{
    // While the spasm prompt is open in an upper-and-lower training the lower
    // crank stands: its readouts show 0.
    if (m_trainPart == E_PART_UPPER_AND_LOWER && spasmPromptOpen()) {
        record.lowerSpeed = 0;
        record.lowerPower = 0;
    }
    m_readouts->show(record);
    m_trainReport.upLimpLength = float(record.upperDistance * MetresPerCount);
    m_trainReport.downLimpLength = float(record.lowerDistance * MetresPerCount);
    handleEmergency(record, true);
}

// The dialog shows while the trainer reports the button pressed and closes when
// it is released; the game is told to stop. The trainer and the boxes were
// stopped by the owner of motion already.
void GameDisplayPage::handleEmergency(const RealTimeRecord &record, bool training)
{
    EmergencyRule::Situation situation;
    situation.dialogVisible = m_emergencyDialog->isVisible();
    situation.trainingStarted = trainerDriven();
    situation.pageVisible = isVisible();
    situation.training = training;
    const EmergencyRule::Actions actions = EmergencyRule::decide(record.emergency == 1, situation);

    IceModule::getInstance()->setEmergency(actions.pressed ? 1 : 0);
    if (actions.closeDialog) {
        m_emergencyDialog->close();
        if (m_reportAfterRelease)
            postReportAfterRelease();
    }
    if (actions.stopTraining)
        closeSpasmPrompt();
    if (actions.stopGame)
        m_gameLink->sendGameStop();
    if (actions.showDialog)
        m_emergencyDialog->show();
    if (actions.stopTraining) {
        m_runState = E_RUN_STOPPED;
        m_bicycleParam.controlState = E_CONTROL_STOP;
        ui->start_Btn->hide();
        ui->stop_Btn->hide();
        ui->pause_Btn->hide();
    }
}

void GameDisplayPage::slotSpasm(int count, quint8 resumeDirection, bool stopsTraining)
{
    Q_UNUSED(stopsTraining)
    m_trainReport.spasmTimes = count;
    showSpasmCount(count);
    // The controller reverses by itself; the page follows its direction.
    m_spasmDialog->setDirection(resumeDirection);
    showDirection(resumeDirection);
    postSpasmPrompt(count);
}

// The prompt is modal: it opens from the event loop, and the controller keeps
// being read while it is open.
void GameDisplayPage::postSpasmPrompt(int count)
{
    m_spasmPromptPending = true;
    QTimer::singleShot(0, this, [this, count] { runSpasmPrompt(count); });
}

void GameDisplayPage::runSpasmPrompt(int count)
{
    // An emergency in between takes the prompt's place.
    if (m_spasmPromptPending) {
        m_spasmPromptPending = false;
        m_spasmDialog->showSpasmTips(count);
    }
    if (m_stopAfterSpasmPrompt) {
        m_stopAfterSpasmPrompt = false;
        showStopped(StopReason::ThirdSpasm);
    }
}

bool GameDisplayPage::spasmPromptOpen() const
{
    return m_spasmPromptPending || m_spasmDialog->isVisible();
}

void GameDisplayPage::closeSpasmPrompt()
{
    m_spasmPromptPending = false;
    if (m_spasmDialog->isVisible()) {
        m_spasmDialog->stopSound();
        m_spasmDialog->close();
    }
}

void GameDisplayPage::slotOverSpeedPrompt(bool shown)
{
    if (shown)
        m_quitBySpeedDialog->startCountDown();
    else if (m_quitBySpeedDialog->isVisible())
        m_quitBySpeedDialog->stopCountDown();
}

// The motor was stopped; a training's stop brings its report separately.
void GameDisplayPage::slotOverSpeedRunOut(MotionDriver stopped)
{
    Q_UNUSED(stopped)
    if (m_quitBySpeedDialog->isVisible())
        m_quitBySpeedDialog->stopCountDown();
}

// ---------------------------------------------------------------- silent trainer

// While a training runs or is paused the controller streams records many times
// a second. When they stop (a pulled cable, a trainer without power) the
// readouts would keep their last values as if the patient still pedalled: they
// show "--" in grey instead, and a notice over the game says what to check,
// until records arrive again. The controls stay as they are: stop still ends
// the training and shows its report (the stop is kept and sent as soon as the
// link is back).
//
// The countdown goes on meanwhile. The remaining time is the patient's time on
// the trainer, which passes whether or not the link reports it (a passive
// training may well go on driving the limbs); a training that lost its link
// still ends on time, and after a short break (a loose plug) it goes on where
// it should be.
bool GameDisplayPage::trainerSilent() const
{
    return m_readouts->isSilent();
}

void GameDisplayPage::slotRecordSilenceChanged(bool silent)
{
    m_readouts->setSilent(silent, trainerDriven(), m_runState == E_RUN_PAUSED);
}
