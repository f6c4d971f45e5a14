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
#include "game/gamecontrol.h"
#include "game/gamedatalink.h"
#include "game/quitgamedialog.h"
#include "settings/emergencystopdialog.h"
#include "settings/paramtipsdialog.h"
#include "settings/quitbyspeeddialog.h"
#include "settings/sounddialog.h"
#include "settings/soundprompts.h"
#include "settings/spasmtipsdialog.h"
#include "training/devicemodes.h"
#include "training/icemodule.h"
#include "training/realtimerecord.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <cmath>

int GameDisplayPage::s_overSpeedCount = 0;
int GameDisplayPage::s_sampledRecords = 0;

namespace {

constexpr int MinSpeed = 2;
constexpr int MaxSpeed = 55;
constexpr int QuestionSpeed = 30;
constexpr int MinResistance = 1;
constexpr int MaxResistance = 20;
constexpr int OverSpeedLimit = 99;
constexpr int OverSpeedRecords = 40;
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

    createTimers();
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
    m_heartTimer->setInterval(1000);
    connect(m_heartTimer, &QTimer::timeout, this, &GameDisplayPage::slotHeartTimer);
    m_heartTimer->start();

    m_countDownTimer = new QTimer(this);
    m_countDownTimer->setInterval(1000);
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
    connect(CCommunicateAPI::getInstance(), &CCommunicateAPI::signalReadyRead, this,
            &GameDisplayPage::slotReceiveData);
    connect(ui->back1_Btn, &QPushButton::clicked, this, &GameDisplayPage::slotBackClicked);
    connect(ui->back2_Btn, &QPushButton::clicked, this, &GameDisplayPage::slotBackClicked);
    connect(m_quitBySpeedDialog, &QuitBySpeedDialog::signalClosed, this, &GameDisplayPage::slotSpeedDialogClosed);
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

void GameDisplayPage::sendGameDataFor(const QByteArray &frame)
{
    ST_GameData data = GameDataLink::makeGameData(frame, m_trainPart, m_runState != E_RUN_STOPPED,
                                                  int(CurrentUserData::getInstance()->getCurrentUserMsg().ID));
    sendGameData(data);
}

// ---------------------------------------------------------------- show and set-up

void GameDisplayPage::showEvent(QShowEvent *event)
{
    setIdleButtons();
    resetReadouts();
    ui->length_Label->setText(QStringLiteral("0.00m"));
    ui->leftBalance_Label->setText(QStringLiteral("50%"));
    ui->rightBalance_Label->setText(QStringLiteral("50%"));
    m_trainingFlag = 0;
    m_spasmCount = 0;
    m_trainReport.spasmTimes = 0;
    m_trainReport.upLimpLength = 0;
    m_trainReport.downLimpLength = 0;
    m_samples.clear();
    ui->user_Btn->setText(CurrentUserData::getInstance()->getCurrentUserMsg().name);
    ui->back1_Btn->show();
    ui->back2_Btn->show();
    m_lastDeviceMode = 1;
    ui->warnTips_Label->hide();
    m_runState = E_RUN_STOPPED;
    m_modeSwitchCount = 0;
    ui->groupBox_6->setVisible(IceModule::getInstance()->getTrainKind() == E_TRAIN_KIND_FES_CYCLING);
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

void GameDisplayPage::resetReadouts()
{
    for (QLabel *label : {ui->upRealSpeed_Label, ui->downRealSpeed_Label, ui->upRealPower_Label,
                          ui->downRealPower_Label})
        label->setText(QStringLiteral("0"));
}

void GameDisplayPage::slotSetBicycleParam(ST_BicycleParam param)
{
    ui->direction_Label->setText(param.trainDirection == 1 ? tr("正向") : tr("逆向"));
    m_bicycleParam = param;
    m_trainPart = param.trainLimp;
    m_remainSeconds = param.trainTime * 60;
    m_spasmDialog->setDirection(param.spasmDirection);
    showTrainMode(param.trainMode);
    setControlsByMode(param.trainMode);
    setTrainPart(param.trainLimp);

    ui->upSpeed_Label->setText(QString::number(param.trainMode == E_MODE_ACTIVE ? 0 : param.trainSpeed));
    ui->upForce_Label->setText(QString::number(param.trainResistance));
    const QString minutes = QString::number(param.trainTime);
    if (param.trainLimp != E_PART_LOWER)
        ui->upRemainTime_Label->setText(minutes);
    if (param.trainLimp == E_PART_LOWER || param.trainLimp == E_PART_UPPER_AND_LOWER)
        ui->downRemainTime_Label->setText(minutes);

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
    if (m_trainingFlag == 0) {
        m_trainReport.startTimeStr = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        m_trainReport.trainTime = 0;
        m_trainReport.activeTime = 0;
        m_trainReport.passiveTime = 0;
    }
    playPrompt("startTraining");
    const bool resuming = m_bicycleParam.controlState == E_CONTROL_PAUSE;
    m_trainingFlag = 1;
    m_runState = E_RUN_RUNNING;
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
}

void GameDisplayPage::on_pause_Btn_clicked()
{
    m_runState = E_RUN_PAUSED;
    m_trainingFlag = 2;
    playPrompt("pauseTraining");
    sendGamePause();
    m_countDownTimer->stop();
    m_bicycleParam.trainDirection = m_direction;
    sendBicycleParam(E_CONTROL_PAUSE);
    ui->start_Btn->show();
    ui->stop_Btn->hide();
    ui->pause_Btn->hide();
    resetReadouts();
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

    m_runState = E_RUN_STOPPED;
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
    m_trainReport.activeTime = 0;
    m_trainReport.passiveTime = 0;
    sendGameStop();
}

void GameDisplayPage::showReport(bool byPartAndMode)
{
    TrainReportBase *dialog = byPartAndMode
        ? TrainReportChooser::pick(m_trainReport.bodyIndex, m_trainReport.trainMode, m_trainReportDialog,
                                   m_reportThreeTwo, m_reportTwoThree, m_reportTwoTwo)
        : m_trainReportDialog;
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
    } else if (m_runState != E_RUN_PAUSED && m_runState != E_RUN_STOPPED) {
        sendBicycleParam(E_CONTROL_START);
    }
}

void GameDisplayPage::slotCountDownTimer()
{
    --m_remainSeconds;
    if (m_remainSeconds < 0) {
        m_countDownTimer->stop();
        return;
    }
    m_trainReport.trainTime += 1;
    qCDebug(lcTraining).noquote() << QStringLiteral("计时：") << m_trainReport.trainTime;
    accountSecond();
    if (m_remainSeconds > 0) {
        const QString minutes = QString::number(m_remainSeconds / 60 + 1);
        ui->upRemainTime_Label->setText(minutes);
        ui->downRemainTime_Label->setText(minutes);
        return;
    }
    m_countDownTimer->stop();
    ui->upRemainTime_Label->setText(QStringLiteral("0"));
    ui->downRemainTime_Label->setText(QStringLiteral("0"));
    sendBicycleParam(E_CONTROL_STOP);
    computeReportFigures();
    showReport(false);
    if (!m_panelsShown)
        open_Btn_clicked();
    m_trainReport.activeTime = 0;
    m_trainReport.passiveTime = 0;
    m_trainReport.trainTime = 0;
    sendGameStop();
}

void GameDisplayPage::slotSpeedDialogClosed()
{
    fullStop();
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
    if (m_runState != E_RUN_RUNNING && next > QuestionSpeed) {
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
    if (++m_heartTicks % 4 != 0)
        return;
    const bool connected = m_aliveCount > 0;
    IceModule::getInstance()->setConnected(connected ? 1 : 0);
    updateLinkPicture(connected);
    if (m_aliveCount > 2)
        m_aliveCount = 0;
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

void GameDisplayPage::slotReceiveData(QByteArray frame)
{
    if (frame.size() < 3)
        return;
    const quint8 code = quint8(frame.at(2));
    if (code == RSP_ALIVE) {
        ++m_aliveCount;
        return;
    }
    if (code == CMD_VERSION) {
        IceModule::getInstance()->setLowVersion(CCommunicateAPI::versionText(frame));
        return;
    }
    if (code != RSP_REALTIME && code != RSP_REALTIME_ALT)
        return;
    if (m_trainingFlag == 1) {
        if (frame.size() >= RealTimeRecord::TrainingFrameSize)
            handleTrainingData(frame);
    } else if (frame.size() >= RealTimeRecord::IdleFrameSize) {
        handleIdleData(frame);
    }
    watchOverSpeed(frame);
}

void GameDisplayPage::handleIdleData(const QByteArray &frame)
{
    const RealTimeRecord record = RealTimeRecord::fromFrame(frame);
    qCDebug(lcTraining).noquote() << QStringLiteral("急停状态：") << record.emergency;
    handleEmergency(record, frame, false);
}

void GameDisplayPage::handleTrainingData(const QByteArray &frame)
{
    RealTimeRecord record = RealTimeRecord::fromFrame(frame);
    showReadouts(record);
    if (m_bicycleParam.trainMode == E_MODE_ACTIVE_PASSIVE_UPPER_AND_LOWER
        || m_bicycleParam.trainMode == E_MODE_ACTIVE_PASSIVE)
        showDeviceMode(record.deviceMode);
    m_deviceMode = record.deviceMode;
    m_trainReport.upLimpLength = float(record.upperDistance * MetresPerCount);
    m_trainReport.downLimpLength = float(record.lowerDistance * MetresPerCount);
    ui->leftHandAngle_label->setText(QString::number(record.upperAngle));
    ui->leftFootAngle_label->setText(QString::number(record.lowerAngle));
    if (m_trainPart != E_PART_UPPER_VERTICAL)
        showBalance(record);
    takeSamples(record);
    if (!handleEmergency(record, frame, true))
        return;
    if (record.spasm == 1 && !m_spasmDialog->isVisible())
        handleSpasm();
}

void GameDisplayPage::showReadouts(const RealTimeRecord &record)
{
    const int upper = std::min<int>(record.upperSpeed, ShownSpeedCap);
    int lower = std::min<int>(record.lowerSpeed, ShownSpeedCap);
    auto lengthText = [](quint16 count) { return QString::number(count * MetresPerCount, 'f', 1) + QLatin1Char('m'); };
    switch (m_trainPart) {
    case E_PART_LOWER:
        ui->downRealSpeed_Label->setText(QString::number(lower));
        ui->downRealPower_Label->setText(QString::number(record.lowerPower));
        m_measuredSpeed = lower;
        ui->length_Label->setText(lengthText(record.lowerDistance));
        break;
    case E_PART_UPPER_AND_LOWER:
        ui->upRealSpeed_Label->setText(QString::number(upper));
        ui->upRealPower_Label->setText(QString::number(record.upperPower));
        m_measuredSpeed = ShownSpeedCap;
        if (m_spasmDialog->isVisible()) {
            ui->downRealSpeed_Label->setText(QStringLiteral("0"));
            ui->downRealPower_Label->setText(QStringLiteral("0"));
        } else {
            ui->downRealSpeed_Label->setText(QString::number(lower));
            ui->downRealPower_Label->setText(QString::number(record.lowerPower));
        }
        ui->length_Label->setText(lengthText(record.upperDistance));
        break;
    default:
        ui->upRealSpeed_Label->setText(QString::number(upper));
        ui->upRealPower_Label->setText(QString::number(record.upperPower));
        m_measuredSpeed = upper;
        ui->length_Label->setText(lengthText(record.upperDistance));
        break;
    }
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
    ui->leftBalance_Label->setText(QStringLiteral("%1%").arg(left));
    ui->rightBalance_Label->setText(QStringLiteral("%1%").arg(right));
}

void GameDisplayPage::takeSamples(const RealTimeRecord &record)
{
    if (++s_sampledRecords <= UnsampledRecords)
        return;
    m_samples.addBalance(record.upperBalance, record.lowerBalance);
    m_samples.addSpeed(std::max(record.upperSpeed, record.lowerSpeed));
}

// Returns false when the record must not be handled further.
bool GameDisplayPage::handleEmergency(const RealTimeRecord &record, const QByteArray &frame, bool training)
{
    IceModule *hub = IceModule::getInstance();
    if (record.emergency != 1) {
        hub->setEmergency(0);
        if (m_emergencyDialog->isVisible())
            m_emergencyDialog->close();
        if (training)
            sendGameDataFor(frame);
        return true;
    }
    hub->setEmergency(1);
    if (m_emergencyDialog->isVisible())
        return false;
    if (m_bicycleParam.controlState != E_CONTROL_STOP) {
        if (m_spasmDialog->isVisible()) {
            m_spasmDialog->stopSound();
            m_spasmDialog->close();
        }
        sendGameStop();
        m_emergencyDialog->show();
        m_countDownTimer->stop();
        m_trainReport.activeTime = 0;
        m_trainReport.passiveTime = 0;
        // The controller has stopped the motor by itself: nothing is sent.
        m_bicycleParam.controlState = E_CONTROL_STOP;
    } else if (isVisible()) {
        sendGameStop();
        m_emergencyDialog->show();
    } else {
        m_emergencyDialog->show();
    }
    return true;
}

void GameDisplayPage::handleSpasm()
{
    ++m_spasmCount;
    m_trainReport.spasmTimes = m_spasmCount;
    // The controller reverses by itself; the page follows its direction state.
    const quint8 resume = m_direction == 0 ? 1 : 0;
    m_spasmDialog->setDirection(resume);
    ui->direction_Label->setText(resume == 1 ? tr("正向") : tr("逆向"));
    const int count = m_spasmCount;
    m_spasmDialog->showSpasmTips(count);
    m_direction = resume;
    ui->forward_Btn->setChecked(m_direction == 1);
    ui->backward_Btn->setChecked(m_direction == 0);
    if (count > 2) {
        m_spasmCount = 0;
        fullStop();
    }
}

void GameDisplayPage::watchOverSpeed(const QByteArray &frame)
{
    if (frame.size() < 7)
        return;
    const int fastest = std::max(quint8(frame.at(5)), quint8(frame.at(6)));
    if (fastest > OverSpeedLimit) {
        if (++s_overSpeedCount > OverSpeedRecords && !m_quitBySpeedDialog->isVisible()) {
            m_quitBySpeedDialog->startCountDown();
            s_overSpeedCount = 0;
        }
        return;
    }
    clearOverSpeedWatch();
}

void GameDisplayPage::clearOverSpeedWatch()
{
    if (m_quitBySpeedDialog->isVisible())
        m_quitBySpeedDialog->stopCountDown();
    s_overSpeedCount = 0;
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

void GameDisplayPage::accountSecond()
{
    switch (DeviceModes::accounting(m_deviceMode)) {
    case DeviceModes::Accounting::Active: ++m_trainReport.activeTime; break;
    case DeviceModes::Accounting::Passive: ++m_trainReport.passiveTime; break;
    case DeviceModes::Accounting::Both:
        ++m_trainReport.activeTime;
        ++m_trainReport.passiveTime;
        break;
    case DeviceModes::Accounting::ActiveWhenFaster:
        if (m_measuredSpeed > labelNumber(ui->upSpeed_Label))
            ++m_trainReport.activeTime;
        else
            ++m_trainReport.passiveTime;
        break;
    case DeviceModes::Accounting::Nothing: break;
    }
    m_samples.addResistance(quint8(labelNumber(ui->upForce_Label)));
}

void GameDisplayPage::computeReportFigures()
{
    m_samples.computeReportFigures(m_trainPart, labelNumber(ui->upForce_Label), labelNumber(ui->upSpeed_Label),
                                   m_trainReport);
}
