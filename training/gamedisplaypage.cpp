#include "training/gamedisplaypage.h"
#include "ui_gamedisplaypage.h"

#include "app/languagemanager.h"
#include "app/logcategories.h"
#include "comm/ccommunicateapi.h"
#include "data/currentuserdata.h"
#include "data/trainreport.h"
#include "data/trainreportchooser.h"
#include "data/trainreportthreetwo.h"
#include "data/trainreporttwothree.h"
#include "data/trainreporttwotwo.h"
#include "fes/fescontroldialog.h"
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
#include "training/devicemodes.h"
#include "training/emergencyrule.h"
#include "training/icemodule.h"
#include "training/overspeedwatch.h"
#include "training/readoutrefresh.h"
#include "training/recordsilencewatch.h"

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

int GameDisplayPage::s_sampledRecords = 0;

namespace {

constexpr int MinSpeed = 2;
constexpr int MaxSpeed = 55;
constexpr int QuestionSpeed = 30;
constexpr int MinResistance = 1;
constexpr int MaxResistance = 20;
constexpr int UnsampledRecords = 20;
constexpr int ShownSpeedCap = 100;
constexpr double MetresPerCount = 0.6;
constexpr int ModeTipDelayMs = 2500;

const QPoint LeftPanelIn(0, 120);
const QPoint LeftPanelOut(-430, 120);
const QPoint RightPanelIn(1490, 120);
const QPoint RightPanelOut(1920, 120);
const QPoint FirstLimbGroup(20, 135);
const QPoint SecondLimbGroup(20, 320);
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
    : QWidget(parent)
    , ui(new Ui::GameDisplayPage)
{
    // The page's pictures live in the static library.
    Q_INIT_RESOURCE(runpage);
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Window);
    setAttribute(Qt::WA_TranslucentBackground);

    initGameSocket();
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
    ui->warnTips_Label->hide();
    fitLeftPanel();

    m_readouts = new ReadoutRefresh(this);
    createTimers();
    createRecordWatch();
    connectSources();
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

void GameDisplayPage::createTimers()
{
    m_heartTimer = new QTimer(this);
    m_heartTimer->setInterval(HeartIntervalMs);
    connect(m_heartTimer, &QTimer::timeout, this, &GameDisplayPage::slotHeartTimer);
    m_heartTimer->start();

    m_countDownTimer = new QTimer(this);
    m_countDownTimer->setInterval(CountDownIntervalMs);
    connect(m_countDownTimer, &QTimer::timeout, this, &GameDisplayPage::slotCountDownTimer);

    m_speedHoldTimer = new QTimer(this);
    m_speedHoldTimer->setInterval(200);
    connect(m_speedHoldTimer, &QTimer::timeout, this, &GameDisplayPage::slotSpeedHoldTick);
    m_forceHoldTimer = new QTimer(this);
    m_forceHoldTimer->setInterval(200);
    connect(m_forceHoldTimer, &QTimer::timeout, this, &GameDisplayPage::slotForceHoldTick);
}

void GameDisplayPage::connectSources()
{
    IceModule *hub = IceModule::getInstance();
    connect(hub, &IceModule::signalSetBicycleParam, this, &GameDisplayPage::slotSetBicycleParam);
    connect(hub, &IceModule::signalSetFesBParam, this, &GameDisplayPage::slotSetChannelBData);
    connect(hub, &IceModule::signalSetFesAParam, this, &GameDisplayPage::slotSetChannelAData);
    // The device link hands out what its frames carry once its transport's
    // read handler has returned.
    CCommunicateAPI *link = CCommunicateAPI::getInstance();
    connect(link, &CCommunicateAPI::signalRealTimeRecord, this, &GameDisplayPage::slotReceiveData);
    connect(link, &CCommunicateAPI::signalAliveReceived, this, &GameDisplayPage::slotAliveReceived);
    connect(link, &CCommunicateAPI::signalVersionReceived, this, &GameDisplayPage::slotVersionReceived);
    connect(ui->back1_Btn, &QPushButton::clicked, this, &GameDisplayPage::slotBackClicked);
    connect(ui->back2_Btn, &QPushButton::clicked, this, &GameDisplayPage::slotBackClicked);
    connect(m_quitBySpeedDialog, &QuitBySpeedDialog::signalClosed, this, &GameDisplayPage::slotSpeedDialogClosed);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &GameDisplayPage::slotAboutToQuit);
}

void GameDisplayPage::setTimerIntervals(int heartMs, int countDownMs)
{
    m_heartTimer->setInterval(heartMs);
    m_countDownTimer->setInterval(countDownMs);
}

bool GameDisplayPage::isCountingDown() const
{
    return m_countDownTimer->isActive();
}

// ---------------------------------------------------------------- game link

void GameDisplayPage::initGameSocket()
{
    m_gameLink = new GameDataLink(GameDataLink::DefaultConsolePort, GameDataLink::DefaultGamePort, this);
    connect(m_gameLink, &GameDataLink::signalGameStateChanged, this, &GameDisplayPage::signalGameStateChanged);
    connectGameEnd();
}

void GameDisplayPage::slotReceiveGameData()
{
    m_gameLink->slotReceiveGameData();
}

void GameDisplayPage::sendGameData(ST_GameData &data)
{
    m_gameLink->sendGameData(data);
}

void GameDisplayPage::sendGameStart()
{
    m_gameLink->sendGameStart();
}

void GameDisplayPage::sendGamePause()
{
    m_gameLink->sendGamePause();
}

void GameDisplayPage::sendGameStop()
{
    m_gameLink->sendGameStop();
}

void GameDisplayPage::sendGameDataFor(const RealTimeRecord &record)
{
    ST_GameData data = GameDataLink::makeGameData(record, m_trainPart, m_session.runState() != E_RUN_STOPPED,
                                                  int(CurrentUserData::getInstance()->getCurrentUserMsg().ID));
    sendGameData(data);
}

// ---------------------------------------------------------------- game ended unasked

void GameDisplayPage::connectGameEnd()
{
    connect(m_gameLink, &GameDataLink::signalGameEndedUnasked, this, &GameDisplayPage::slotGameEndedUnasked);
    connect(m_gameLink, &GameDataLink::signalGameVanished, this, &GameDisplayPage::slotGameVanished);
}

bool GameDisplayPage::trainerDriven() const
{
    return m_bicycleParam.controlState != E_CONTROL_STOP;
}

void GameDisplayPage::slotGameEndedUnasked()
{
    actOnGameEnd(false);
}

void GameDisplayPage::slotGameVanished()
{
    actOnGameEnd(true);
}

// Runs from the game link's read handler: the notice shows without a modal
// loop, and the stop with its report is posted.
void GameDisplayPage::actOnGameEnd(bool vanished)
{
    const GameEndRule::Actions actions =
        GameEndRule::decide(vanished ? GameEndRule::End::Vanished : GameEndRule::End::Reported, trainerDriven());
    NoticeDialog::showNotice(GameEndRule::noticeTitle(), GameEndRule::noticeText(actions.notice));
    if (actions.stopTraining)
        QTimer::singleShot(0, this, &GameDisplayPage::stopForGameEnd);
    else if (actions.closePage)
        m_gameLink->finishEndedGame();
}

// As the stop button: the trainer gets the stop and the report shows; the
// stop sent to the game at its end lets the page close (the game is gone).
void GameDisplayPage::stopForGameEnd()
{
    if (!trainerDriven()) {
        m_gameLink->finishEndedGame();
        return;
    }
    closeSpasmPrompt();
    clearOverSpeedWatch();
    fullStop();
}

// ---------------------------------------------------------------- show and set-up

void GameDisplayPage::showEvent(QShowEvent *event)
{
    setIdleButtons();
    resetReadouts();
    ui->length_Label->setText(QStringLiteral("0.00m"));
    ui->leftBalance_Label->setText(QStringLiteral("50%"));
    ui->rightBalance_Label->setText(QStringLiteral("50%"));
    m_session.reset();
    m_spasmRule.reset();
    m_trainReport.spasmTimes = 0;
    m_trainReport.upLimpLength = 0;
    m_trainReport.downLimpLength = 0;
    m_samples.clear();
    ui->user_Btn->setText(CurrentUserData::getInstance()->getCurrentUserMsg().name);
    ui->back1_Btn->show();
    ui->back2_Btn->show();
    m_lastDeviceMode = 1;
    ui->warnTips_Label->hide();
    m_modeSwitchCount = 0;
    ui->groupBox_6->setVisible(IceModule::getInstance()->getTrainKind() == E_TRAIN_KIND_FES_CYCLING);
    updateRecordWatch();
    QWidget::showEvent(event);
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

// Written at once; what the last records left waiting is set first.
void GameDisplayPage::resetReadouts()
{
    m_readouts->flush();
    for (QLabel *label : {ui->upRealSpeed_Label, ui->downRealSpeed_Label, ui->upRealPower_Label,
                          ui->downRealPower_Label})
        label->setText(QStringLiteral("0"));
}

void GameDisplayPage::slotSetBicycleParam(ST_BicycleParam param)
{
    ui->direction_Label->setText(param.trainDirection == 1 ? tr("正向") : tr("逆向"));
    m_bicycleParam = param;
    m_trainPart = param.trainLimp;
    m_session.setTrainMinutes(param.trainTime);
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
                            static_cast<QWidget *>(ui->rightBalanceCaption_Label)})
        widget->setVisible(balanceShown);
    m_direction = param.trainDirection;
    fillReportPatient();
}

void GameDisplayPage::fillReportPatient()
{
    const ST_PatientMsg patient = CurrentUserData::getInstance()->getCurrentUserMsg();
    m_trainReport.ID = qint32(patient.ID);
    m_trainReport.name = patient.name;
    m_trainReport.sex = qint32(patient.sex);
    m_trainReport.phone = patient.phone;
    m_trainReport.age = patient.age;
    m_trainReport.markMsg = patient.markMsg;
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

void GameDisplayPage::sendBicycleParam(quint8 controlState)
{
    m_bicycleParam.controlState = controlState;
    CCommunicateAPI::getInstance()->sendBicycleParam(m_bicycleParam);
}

void GameDisplayPage::playPrompt(const char *baseName)
{
    SoundPrompts::play(QString::fromLatin1(baseName));
}

void GameDisplayPage::on_start_Btn_clicked()
{
    clearOverSpeedWatch();
    if (m_session.start())
        m_trainReport.startTimeStr = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    playPrompt("startTraining");
    const bool resuming = m_bicycleParam.controlState == E_CONTROL_PAUSE;
    ui->back1_Btn->hide();
    ui->back2_Btn->hide();
    ui->start_Btn->hide();
    ui->stop_Btn->show();
    ui->pause_Btn->show();

    m_bicycleParam.torqueLevel = IceModule::getInstance()->getTorqueLevel();
    qCDebug(lcTraining).noquote() << QStringLiteral("部位：") << m_bicycleParam.trainLimp;
    sendBicycleParam(resuming ? E_CONTROL_CONTINUE : E_CONTROL_START);
    m_countDownTimer->start();
    sendGameStart();
    updateRecordWatch();
}

void GameDisplayPage::on_pause_Btn_clicked()
{
    m_session.pause();
    playPrompt("pauseTraining");
    sendGamePause();
    m_countDownTimer->stop();
    m_bicycleParam.trainDirection = m_direction;
    sendBicycleParam(E_CONTROL_PAUSE);
    ui->start_Btn->show();
    ui->stop_Btn->hide();
    ui->pause_Btn->hide();
    resetReadouts();
    updateRecordWatch();
}

void GameDisplayPage::on_stop_Btn_clicked()
{
    fullStop();
}

void GameDisplayPage::fullStop()
{
    GameControl *games = GameControl::getInstance();
    ST_TrainParam row = games->getTrainParam();
    row.trainDirection = ui->direction_Label->text() == tr("正向") ? 1 : 0;
    row.trainSpeed = labelNumber(ui->upSpeed_Label);
    row.trainResistance = labelNumber(ui->upForce_Label);
    games->setTrainParam(row);

    m_session.stop();
    updateRecordWatch();
    ui->start_Btn->hide();
    ui->stop_Btn->hide();
    ui->pause_Btn->hide();
    playPrompt("stopTraining");
    sendBicycleParam(E_CONTROL_STOP);
    m_countDownTimer->stop();

    ST_GameData stopData = GameDataLink::makeStopGameData(int(CurrentUserData::getInstance()->getCurrentUserMsg().ID));
    sendGameData(stopData);
    computeReportFigures();
    showReport(true);
    if (!m_panelsShown)
        open_Btn_clicked();
    m_session.clearActivePassive();
    sendGameStop();
}

void GameDisplayPage::showReport(bool byPartAndMode)
{
    TrainReportBase *dialog = byPartAndMode
        ? TrainReportChooser::pick(m_trainReport.bodyIndex, m_trainReport.trainMode, m_trainReportDialog,
                                   m_reportThreeTwo, m_reportTwoThree, m_reportTwoTwo)
        : m_trainReportDialog;
    // A stop while a report is still open (the over-speed prompt running out
    // again behind it) leaves that report to be answered first.
    for (QWidget *report : {static_cast<QWidget *>(m_trainReportDialog), static_cast<QWidget *>(m_reportTwoTwo),
                            static_cast<QWidget *>(m_reportTwoThree), static_cast<QWidget *>(m_reportThreeTwo)}) {
        if (report->isVisible()) {
            qCWarning(lcTraining) << "a training report is still open; no second report is shown";
            return;
        }
    }
    dialog->setReportData(m_trainReport, 1);
}

void GameDisplayPage::slotBackClicked()
{
    sendBicycleParam(E_CONTROL_STOP);
    m_quitGameDialog->exec();
    if (m_quitGameDialog->getResult() == 1) {
        if (!m_panelsShown)
            open_Btn_clicked();
        m_countDownTimer->stop();
        sendGameStop();
    } else if (m_session.runState() != E_RUN_PAUSED && m_session.runState() != E_RUN_STOPPED) {
        sendBicycleParam(E_CONTROL_START);
    }
}

void GameDisplayPage::slotCountDownTimer()
{
    const TrainingSession::Tick tick = m_session.tick(labelNumber(ui->upSpeed_Label));
    if (tick == TrainingSession::Tick::Expired) {
        m_countDownTimer->stop();
        return;
    }
    qCDebug(lcTraining).noquote() << QStringLiteral("计时：") << m_session.trainSeconds();
    m_samples.addResistance(quint8(labelNumber(ui->upForce_Label)));
    if (tick == TrainingSession::Tick::Counting) {
        showRemainTime(m_session.remainSeconds());
        return;
    }
    m_countDownTimer->stop();
    updateRecordWatch();
    showRemainTime(0);
    sendBicycleParam(E_CONTROL_STOP);
    computeReportFigures();
    showReport(false);
    if (!m_panelsShown)
        open_Btn_clicked();
    m_session.clearActivePassive();
    m_session.clearTrainSeconds();
    sendGameStop();
}

void GameDisplayPage::slotSpeedDialogClosed()
{
    fullStop();
}

// The event loop has ended: what is sent here is sent once, with no retry and
// no answer awaited. The device link writes the stop out before the process
// ends (start-up flushes it).
void GameDisplayPage::slotAboutToQuit()
{
    const quint8 state = m_session.runState();
    if (state == E_RUN_RUNNING || state == E_RUN_PAUSED) {
        m_countDownTimer->stop();
        sendBicycleParam(E_CONTROL_STOP);
        qCInfo(lcTraining) << "quit during a training: the trainer was sent its stop";
    }
    if (m_gameLink->isGameRunning()) {
        sendGameStop();
        qCInfo(lcGame) << "quit while a game runs: the game was sent its stop";
    }
}

// ---------------------------------------------------------------- speed, resistance, direction

int GameDisplayPage::labelNumber(const QLabel *label)
{
    return label->text().toInt();
}

bool GameDisplayPage::speedPlusStep()
{
    const int value = labelNumber(ui->upSpeed_Label);
    if (value >= MaxSpeed)
        return true;
    const int next = value + 1;
    if (m_session.runState() != E_RUN_RUNNING && next > QuestionSpeed) {
        // The question takes the touch: a held button would otherwise ask again
        // at every repeat once the answer is given.
        m_speedPlusHeld = m_speedMinusHeld = false;
        ParamTipsDialog question;
        question.setTipText(tr("设定速度已超30r/min，确认使用该速度训练吗？"));
        question.exec();
        if (question.getResult() != 1) {
            ui->upSpeed_Label->setText(QString::number(QuestionSpeed));
            return false;
        }
    }
    ui->upSpeed_Label->setText(QString::number(next));
    CCommunicateAPI::getInstance()->sendControlCommand(SUB_SPEED, next);
    m_bicycleParam.trainSpeed = quint8(next);
    return true;
}

void GameDisplayPage::speedMinusStep()
{
    const int value = labelNumber(ui->upSpeed_Label);
    if (value <= MinSpeed)
        return;
    ui->upSpeed_Label->setText(QString::number(value - 1));
    CCommunicateAPI::getInstance()->sendControlCommand(SUB_SPEED, value - 1);
    m_bicycleParam.trainSpeed = quint8(value - 1);
}

void GameDisplayPage::forcePlusStep()
{
    const int value = labelNumber(ui->upForce_Label);
    if (value >= MaxResistance)
        return;
    ui->upForce_Label->setText(QString::number(value + 1));
    CCommunicateAPI::getInstance()->sendControlCommand(SUB_RESISTANCE, value + 1);
    m_bicycleParam.trainResistance = quint8(value + 1);
}

void GameDisplayPage::forceMinusStep()
{
    const int value = labelNumber(ui->upForce_Label);
    if (value <= MinResistance)
        return;
    ui->upForce_Label->setText(QString::number(value - 1));
    CCommunicateAPI::getInstance()->sendControlCommand(SUB_RESISTANCE, value - 1);
    m_bicycleParam.trainResistance = quint8(value - 1);
}

void GameDisplayPage::on_upSpeedMinus_Btn_clicked() { speedMinusStep(); }
void GameDisplayPage::on_upSpeedPlus_Btn_clicked() { speedPlusStep(); }
void GameDisplayPage::on_upForceMinus_Btn_clicked() { forceMinusStep(); }
void GameDisplayPage::on_upForcePlus_Btn_clicked() { forcePlusStep(); }

void GameDisplayPage::on_upSpeedMinus_Btn_pressed()
{
    m_speedMinusHeld = true;
    m_speedHoldTimer->start();
}

void GameDisplayPage::on_upSpeedMinus_Btn_released() { m_speedMinusHeld = false; }

void GameDisplayPage::on_upSpeedPlus_Btn_pressed()
{
    m_speedPlusHeld = true;
    m_speedHoldTimer->start();
}

void GameDisplayPage::on_upSpeedPlus_Btn_released() { m_speedPlusHeld = false; }

void GameDisplayPage::on_upForceMinus_Btn_pressed()
{
    m_forceMinusHeld = true;
    m_forceHoldTimer->start();
}

void GameDisplayPage::on_upForceMinus_Btn_released() { m_forceMinusHeld = false; }

void GameDisplayPage::on_upForcePlus_Btn_pressed()
{
    m_forcePlusHeld = true;
    m_forceHoldTimer->start();
}

void GameDisplayPage::on_upForcePlus_Btn_released() { m_forcePlusHeld = false; }

void GameDisplayPage::slotSpeedHoldTick()
{
    const int value = labelNumber(ui->upSpeed_Label);
    if (m_speedPlusHeld && value < MaxSpeed)
        speedPlusStep();
    else if (m_speedMinusHeld && value > MinSpeed)
        speedMinusStep();
    else if (!m_speedPlusHeld && !m_speedMinusHeld)
        m_speedHoldTimer->stop();
}

void GameDisplayPage::slotForceHoldTick()
{
    const int value = labelNumber(ui->upForce_Label);
    if (m_forcePlusHeld && value < MaxResistance)
        forcePlusStep();
    else if (m_forceMinusHeld && value > MinResistance)
        forceMinusStep();
    else if (!m_forcePlusHeld && !m_forceMinusHeld)
        m_forceHoldTimer->stop();
}

void GameDisplayPage::toggleDirection()
{
    const quint8 direction = m_direction != 0 ? 0 : 1;
    CCommunicateAPI::getInstance()->sendControlCommand(SUB_DIRECTION, direction);
    m_bicycleParam.trainDirection = direction;
    m_direction = direction;
    ui->direction_Label->setText(direction == 1 ? tr("正向") : tr("逆向"));
}

void GameDisplayPage::on_forward_Btn_clicked() { toggleDirection(); }
void GameDisplayPage::on_backward_Btn_clicked() { toggleDirection(); }

void GameDisplayPage::on_sound_Button_clicked()
{
    m_soundDialog->exec();
}

// ---------------------------------------------------------------- heartbeat and link

void GameDisplayPage::slotHeartTimer()
{
    CCommunicateAPI::getInstance()->sendHeartBeat();
    const HeartbeatCheck::Verdict verdict = m_heartbeat.tick();
    if (verdict == HeartbeatCheck::Verdict::None)
        return;
    const bool connected = verdict == HeartbeatCheck::Verdict::Connected;
    IceModule::getInstance()->setConnected(connected ? 1 : 0);
    updateLinkPicture(connected);
}

void GameDisplayPage::slotAliveReceived()
{
    m_heartbeat.replyReceived();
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

void GameDisplayPage::slotReceiveData(const RealTimeRecord &record)
{
    m_recordWatch->recordArrived();
    if (m_session.isTraining()) {
        if (record.frameSize >= RealTimeRecord::TrainingFrameSize)
            handleTrainingData(record);
    } else if (record.frameSize >= RealTimeRecord::IdleFrameSize) {
        handleIdleData(record);
    }
    watchOverSpeed(record);
}

void GameDisplayPage::handleIdleData(const RealTimeRecord &record)
{
    qCDebug(lcRealtime).noquote() << QStringLiteral("急停状态：") << record.emergency;
    handleEmergency(record, false);
}

void GameDisplayPage::handleTrainingData(RealTimeRecord record)
{
    // While the spasm prompt is open in an upper-and-lower training the lower
    // crank stands: its speed counts as 0 for everything this record feeds.
    if (m_trainPart == E_PART_UPPER_AND_LOWER && spasmPromptOpen()) {
        record.lowerSpeed = 0;
        record.lowerPower = 0;
    }
    showReadouts(record);
    if (m_bicycleParam.trainMode == E_MODE_ACTIVE_PASSIVE_UPPER_AND_LOWER
        || m_bicycleParam.trainMode == E_MODE_ACTIVE_PASSIVE)
        showDeviceMode(record.deviceMode);
    m_trainReport.upLimpLength = float(record.upperDistance * MetresPerCount);
    m_trainReport.downLimpLength = float(record.lowerDistance * MetresPerCount);
    m_readouts->setText(ui->leftHandAngle_label, QString::number(record.upperAngle));
    m_readouts->setText(ui->leftFootAngle_label, QString::number(record.lowerAngle));
    if (m_trainPart != E_PART_UPPER_VERTICAL)
        showBalance(record);
    takeSamples(record);
    if (!handleEmergency(record, true))
        return;
    handleSpasm(record);
    forwardToFes(record);
}

// In FES cycling every record goes on to each box with a configured muscle,
// which stimulates by the crank angles and speeds it carries.
void GameDisplayPage::forwardToFes(const RealTimeRecord &record)
{
    if (IceModule::getInstance()->getTrainKind() != E_TRAIN_KIND_FES_CYCLING)
        return;
    FesControlDialog *fes = FesControlDialog::getInstance();
    const ST_FesRealtimeData data = FesFrames::realtimeDataOf(record);
    for (uint8_t box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
        if (fes->isMuscleOpen(box))
            fes->sendRealtimeData(box, data);
    }
}

void GameDisplayPage::showReadouts(const RealTimeRecord &record)
{
    const int upper = std::min<int>(record.upperSpeed, ShownSpeedCap);
    const int lower = std::min<int>(record.lowerSpeed, ShownSpeedCap);
    auto lengthText = [](int count) { return QString::number(count * MetresPerCount, 'f', 1) + QLatin1Char('m'); };
    int measuredSpeed = upper;
    switch (m_trainPart) {
    case E_PART_LOWER:
        m_readouts->setText(ui->downRealSpeed_Label, QString::number(lower));
        m_readouts->setText(ui->downRealPower_Label, QString::number(record.lowerPower));
        measuredSpeed = lower;
        m_readouts->setText(ui->length_Label, lengthText(record.lowerDistance));
        break;
    case E_PART_UPPER_AND_LOWER:
        m_readouts->setText(ui->upRealSpeed_Label, QString::number(upper));
        m_readouts->setText(ui->upRealPower_Label, QString::number(record.upperPower));
        measuredSpeed = ShownSpeedCap;
        m_readouts->setText(ui->downRealSpeed_Label, QString::number(lower));
        m_readouts->setText(ui->downRealPower_Label, QString::number(record.lowerPower));
        // Both limbs pedal: the distance is both cranks' together, as the report gives it.
        m_readouts->setText(ui->length_Label, lengthText(record.upperDistance + record.lowerDistance));
        break;
    default:
        m_readouts->setText(ui->upRealSpeed_Label, QString::number(upper));
        m_readouts->setText(ui->upRealPower_Label, QString::number(record.upperPower));
        m_readouts->setText(ui->length_Label, lengthText(record.upperDistance));
        break;
    }
    m_session.noteRecord(record.deviceMode, measuredSpeed);
}

void GameDisplayPage::showBalance(const RealTimeRecord &record)
{
    int left = record.upperBalance;
    int right = 100 - record.upperBalance;
    const bool lowerRule = m_trainPart == E_PART_LOWER
        || (m_trainPart == E_PART_UPPER_AND_LOWER && record.upperSpeed < record.lowerSpeed);
    if (lowerRule) {
        right = record.lowerBalance;
        left = 100 - record.lowerBalance;
    }
    m_readouts->setText(ui->leftBalance_Label, QStringLiteral("%1%").arg(left));
    m_readouts->setText(ui->rightBalance_Label, QStringLiteral("%1%").arg(right));
}

void GameDisplayPage::takeSamples(const RealTimeRecord &record)
{
    if (++s_sampledRecords <= UnsampledRecords)
        return;
    m_samples.addBalance(record.upperBalance, record.lowerBalance);
    m_samples.addSpeed(record.fastestSpeed());
}

// Returns false when the record must not be handled further.
bool GameDisplayPage::handleEmergency(const RealTimeRecord &record, bool training)
{
    EmergencyRule::Situation situation;
    situation.dialogVisible = m_emergencyDialog->isVisible();
    situation.trainingStarted = m_bicycleParam.controlState != E_CONTROL_STOP;
    situation.pageVisible = isVisible();
    situation.training = training;
    const EmergencyRule::Actions actions = EmergencyRule::decide(record.emergency == 1, situation);

    IceModule::getInstance()->setEmergency(actions.pressed ? 1 : 0);
    if (actions.closeDialog)
        m_emergencyDialog->close();
    if (actions.sendGameData)
        sendGameDataFor(record);
    if (actions.stopTraining)
        closeSpasmPrompt();
    if (actions.stopGame)
        sendGameStop();
    if (actions.showDialog)
        m_emergencyDialog->show();
    if (actions.stopTraining)
        stopForEmergency();
    return actions.handleRest;
}

// The controller has stopped the motor by itself: nothing is sent.
void GameDisplayPage::stopForEmergency()
{
    m_countDownTimer->stop();
    m_session.clearActivePassive();
    m_bicycleParam.controlState = E_CONTROL_STOP;
}

void GameDisplayPage::handleSpasm(const RealTimeRecord &record)
{
    const std::optional<SpasmRule::Spasm> spasm = m_spasmRule.onRecord(record.spasm == 1, spasmPromptOpen(), m_direction);
    if (!spasm)
        return;
    m_trainReport.spasmTimes = spasm->count;
    // The controller reverses by itself; the page follows its direction state.
    m_spasmDialog->setDirection(spasm->resumeDirection);
    ui->direction_Label->setText(spasm->resumeDirection == 1 ? tr("正向") : tr("逆向"));
    m_direction = spasm->resumeDirection;
    ui->forward_Btn->setChecked(m_direction == 1);
    ui->backward_Btn->setChecked(m_direction == 0);
    postSpasmPrompt(spasm->count, spasm->stopsTraining);
}

// The prompt is modal: it opens once the record's handling has returned, from
// the event loop, and the controller keeps being read while it is open.
void GameDisplayPage::postSpasmPrompt(int count, bool stopsTraining)
{
    m_spasmPromptPending = true;
    QTimer::singleShot(0, this, [this, count, stopsTraining] { runSpasmPrompt(count, stopsTraining); });
}

void GameDisplayPage::runSpasmPrompt(int count, bool stopsTraining)
{
    // An emergency in between takes the prompt's place.
    if (m_spasmPromptPending) {
        m_spasmPromptPending = false;
        m_spasmDialog->showSpasmTips(count);
    }
    if (stopsTraining)
        fullStop();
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

void GameDisplayPage::watchOverSpeed(const RealTimeRecord &record)
{
    if (!record.carriesSpeeds())
        return;
    switch (OverSpeedWatch::onRecord(record.fastestSpeed(), m_quitBySpeedDialog->isVisible())) {
    case OverSpeedWatch::Action::ShowPrompt:
        m_quitBySpeedDialog->startCountDown();
        break;
    case OverSpeedWatch::Action::DismissPrompt:
        if (m_quitBySpeedDialog->isVisible())
            m_quitBySpeedDialog->stopCountDown();
        break;
    case OverSpeedWatch::Action::None:
        break;
    }
}

void GameDisplayPage::clearOverSpeedWatch()
{
    if (m_quitBySpeedDialog->isVisible())
        m_quitBySpeedDialog->stopCountDown();
    OverSpeedWatch::clear();
}

void GameDisplayPage::showDeviceMode(int code)
{
    if (code == m_lastDeviceMode)
        return;
    m_modeTipText = DeviceModes::tipText(code);
    ui->warnTips_Label->setText(m_modeSwitchCount == 0 ? DeviceModes::tipText(0) : tr("模式切换中"));
    ui->warnTips_Label->show();
    QTimer::singleShot(ModeTipDelayMs, this, [this] { ui->warnTips_Label->setText(m_modeTipText); });
    ++m_modeSwitchCount;
    m_lastDeviceMode = code;
}

// The report carries the session's counted seconds.
void GameDisplayPage::computeReportFigures()
{
    m_trainReport.trainTime = m_session.trainSeconds();
    m_trainReport.activeTime = m_session.activeSeconds();
    m_trainReport.passiveTime = m_session.passiveSeconds();
    m_samples.computeReportFigures(m_trainPart, labelNumber(ui->upForce_Label), labelNumber(ui->upSpeed_Label),
                                   m_trainReport);
}

// ---------------------------------------------------------------- silent trainer

// While a training runs or is paused the controller streams records many times
// a second. When they stop (a pulled cable, a trainer without power) the
// readouts would keep their last values as if the patient still pedalled: they
// show "--" in grey instead, and a notice over the game says what to check,
// until records arrive again. The controls stay as they are: stop still ends
// the training and shows its report.
//
// The countdown goes on meanwhile. The remaining time is the patient's time on
// the trainer, which passes whether or not the link reports it (a passive
// training may well go on driving the limbs); a training that lost its link
// still ends on time, and after a short break (a loose plug) it goes on where
// it should be. The seconds are counted by the last mode the controller
// reported.
void GameDisplayPage::createRecordWatch()
{
    m_recordWatch = new RecordSilenceWatch(this);
    connect(m_recordWatch, &RecordSilenceWatch::signalSilenceChanged, this,
            &GameDisplayPage::slotRecordSilenceChanged);
    // The notice lies over the game between the panels; a double click there
    // still slides the panels.
    ui->trainerSilent_Frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->trainerSilent_Frame->hide();
}

void GameDisplayPage::setRecordSilenceInterval(int ms)
{
    m_recordWatch->setSilenceInterval(ms);
}

bool GameDisplayPage::trainerSilent() const
{
    return m_recordWatch->isSilent();
}

void GameDisplayPage::setReadoutRefreshInterval(int ms)
{
    m_readouts->setInterval(ms);
}

// After every change of the run state: records are expected while a training
// runs or is paused and has time left.
void GameDisplayPage::updateRecordWatch()
{
    const quint8 state = m_session.runState();
    m_recordWatch->setWatching((state == E_RUN_RUNNING || state == E_RUN_PAUSED) && m_session.remainSeconds() > 0);
    // A pause meanwhile wrote its zero readouts: they are no more current.
    if (m_recordWatch->isSilent())
        showStaleTexts();
}

QList<QLabel *> GameDisplayPage::liveReadouts() const
{
    return {ui->upRealSpeed_Label,  ui->downRealSpeed_Label, ui->upRealPower_Label,   ui->downRealPower_Label,
            ui->leftBalance_Label,  ui->rightBalance_Label,  ui->leftHandAngle_label, ui->leftFootAngle_label};
}

void GameDisplayPage::showStaleTexts()
{
    m_readouts->flush();
    for (QLabel *label : liveReadouts())
        label->setText(QStringLiteral("--"));
}

// The distance so far stays readable, greyed with the readouts.
void GameDisplayPage::setStaleLook(bool stale)
{
    QList<QLabel *> labels = liveReadouts();
    labels << ui->length_Label;
    for (QLabel *label : labels) {
        label->setProperty("stale", stale);
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}

void GameDisplayPage::slotRecordSilenceChanged(bool silent)
{
    if (silent) {
        qCWarning(lcTraining) << "no real-time record from the trainer for" << m_recordWatch->silenceInterval()
                              << "ms during the training";
        m_readouts->flush();
        for (QLabel *label : liveReadouts())
            m_liveTexts.insert(label, label->text());
        showStaleTexts();
        setStaleLook(true);
        ui->trainerSilent_Frame->show();
        ui->trainerSilent_Frame->raise();
        return;
    }
    setStaleLook(false);
    ui->trainerSilent_Frame->hide();
    if (m_recordWatch->isWatching()) {
        // The records are back: the one that ended the silence fills the
        // readouts of a running training; a paused one shows its usual zeros.
        qCInfo(lcTraining) << "real-time records from the trainer again";
        for (auto it = m_liveTexts.constBegin(); it != m_liveTexts.constEnd(); ++it)
            it.key()->setText(it.value());
        if (m_session.runState() == E_RUN_PAUSED)
            resetReadouts();
    }
    m_liveTexts.clear();
}
