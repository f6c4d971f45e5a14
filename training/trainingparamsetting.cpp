/*
 * Shows one ST_BicycleParam in this page's widgets and reads it back. Values arrive through
 * slotBicycleParamChanged, or as defaults from slotResetParam. The confirm button copies the
 * widgets into the kept record, emits signalTrainParamChanged and switches to the page given to
 * setReturnPage. A one-shot flag lets a pushed record survive the next showEvent, which otherwise
 * restores the defaults. The spasm level is kept in m_level, and the level buttons become
 * uncheckable while protection is off.
 */
#include "training/trainingparamsetting.h"
#include "ui_trainingparamsetting.h"

#include "app/logcategories.h"
#include "app/mainwindowpagecontrol.h"
#include "app/devices.h"
#include "comm/ccommunicateapi.h"
#include "training/motionowner.h"
#include "settings/paramtipsdialog.h"
#include "training/icemodule.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QEvent>
#include <QIcon>
#include <QShowEvent>

#include <algorithm>

namespace {

// Each list holds one item per value from its first value to its max, so an item's index is its
// value minus the first value: time and resistance start at 1, speed at SpeedMin.
constexpr int TimeMax = 120;
constexpr int ResistanceMax = 20;
constexpr int SpeedMin = 2;
constexpr int SpeedMax = 55;
// With those lists, index 19 shows 20 minutes, index 4 shows resistance 5 and index 8 shows speed
// 10 (2 + 8).
constexpr int DefaultTimeIndex = 19;
constexpr int DefaultResistanceIndex = 4;
constexpr int DefaultSpeedIndex = 8;
constexpr int HeightUp = 1;
constexpr int HeightDown = 2;

// Clearing first keeps a refill from appending to old items, because the index-to-value mapping
// needs the items to start at from.
void fillNumbers(QComboBox *box, int from, int to)
{
    box->clear();
    for (int value = from; value <= to; ++value)
        box->addItem(QString::number(value));
}

} // namespace

TrainingParamSetting::TrainingParamSetting(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TrainingParamSetting)
    , m_levelGroup(new QButtonGroup(this))
{
    // The setup icons are loaded from this resource collection's paths, so it must be registered
    // before setupPictures runs.
    Q_INIT_RESOURCE(setup);
    ui->setupUi(this);
    // The buttons exist only after setupUi. A QButtonGroup is exclusive by default, so only one
    // level and one direction can be checked at a time.
    m_levelGroup->addButton(ui->spasmHigh1_Button);
    m_levelGroup->addButton(ui->spasmMidd1_Button);
    m_levelGroup->addButton(ui->spasmLow1_Button);
    auto *directions = new QButtonGroup(this);
    directions->addButton(ui->CW1_Button);
    directions->addButton(ui->ACW1_Button);
    setupPictures();
    fillLists();
    // This runs last because the default indexes need the lists already filled.
    slotResetParam();
}

TrainingParamSetting::~TrainingParamSetting() = default;

void TrainingParamSetting::fillLists()
{
    // Filling changes the speed box's current text. With the signal blocked, that change never
    // reaches the high-speed confirmation slot.
    const QSignalBlocker speedBlocker(ui->speed1_ComboBox);
    fillNumbers(ui->trainTime1_ComboBox, 1, TimeMax);
    fillNumbers(ui->resistance1_ComboBox, 1, ResistanceMax);
    fillNumbers(ui->speed1_ComboBox, SpeedMin, SpeedMax);
}

void TrainingParamSetting::setupPictures()
{
    QIcon protect;
    protect.addFile(QStringLiteral(":/DependFile/Source/setup/protect_off.png"), QSize(), QIcon::Normal, QIcon::Off);
    protect.addFile(QStringLiteral(":/DependFile/Source/setup/protect_on.png"), QSize(), QIcon::Normal, QIcon::On);
    ui->spasmClose1_Button->setIcon(protect);
    ui->upSpeedPlus_Btn->setIcon(QIcon(QStringLiteral(":/DependFile/Source/setup/heightUp.png")));
    ui->upSpeedMinus_Btn->setIcon(QIcon(QStringLiteral(":/DependFile/Source/setup/heightDown.png")));
}

void TrainingParamSetting::setReturnPage(int page)
{
    m_returnPage = page;
}

void TrainingParamSetting::showEvent(QShowEvent *event)
{
    // A record pushed by slotBicycleParamChanged is kept for one showing only; every other showing
    // starts from the defaults.
    if (m_paramReceived)
        m_paramReceived = false;
    else
        slotResetParam();
    QWidget::showEvent(event);
}

void TrainingParamSetting::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void TrainingParamSetting::slotResetParam()
{
    // Checking a switch that is already checked emits no toggle, so the level buttons are enabled
    // explicitly. If the switch does toggle, its slot checks the middle level, and the low level
    // checked below replaces it, ending at level 1.
    ui->spasmClose1_Button->setChecked(true);
    setLevelButtonsAllowed(true);
    ui->trainTime1_ComboBox->setCurrentIndex(DefaultTimeIndex);
    ui->resistance1_ComboBox->setCurrentIndex(DefaultResistanceIndex);
    ui->speed1_ComboBox->setCurrentIndex(DefaultSpeedIndex);
    ui->spasmLow1_Button->setChecked(true);
    ui->CW1_Button->setChecked(true);
}

void TrainingParamSetting::slotBicycleParamChanged(ST_BicycleParam param)
{
    m_param = param;
    // Direction 0 checks the anticlockwise button, and any other value checks the clockwise one.
    if (param.trainDirection == 0)
        ui->ACW1_Button->setChecked(true);
    else
        ui->CW1_Button->setChecked(true);
    // With protection off the level buttons become uncheckable, so the level switch below leaves
    // them all unchecked while m_level still takes the received level.
    ui->spasmClose1_Button->setChecked(param.spasmProtect != 0);
    setLevelButtonsAllowed(param.spasmProtect != 0);
    switch (param.spasmLevel) {
    case 1: ui->spasmLow1_Button->setChecked(true); break;
    case 2: ui->spasmMidd1_Button->setChecked(true); break;
    case 3: ui->spasmHigh1_Button->setChecked(true); break;
    default: break;
    }
    // A level outside 1 to 3 leaves both the buttons and m_level as they were.
    if (param.spasmLevel >= 1 && param.spasmLevel <= 3)
        m_level = param.spasmLevel;
    // These lists start at 1, so a value v sits at index v - 1. A speed of 0 or 1 is shown as the
    // first item, 2.
    ui->trainTime1_ComboBox->setCurrentIndex(param.trainTime - 1);
    ui->resistance1_ComboBox->setCurrentIndex(param.trainResistance - 1);
    {
        // The sender has settled the speed (a fast one was asked for there):
        // it is shown as it is, without asking a second time.
        const QSignalBlocker blocker(ui->speed1_ComboBox);
        ui->speed1_ComboBox->setCurrentIndex(std::max<int>(param.trainSpeed, SpeedMin) - SpeedMin);
    }
    m_paramReceived = true;
}

void TrainingParamSetting::on_confirm_Btn_clicked()
{
    // Each item's text is its number, so the values are read back from the current items. Fields
    // this page does not edit, such as part and mode, pass through from the last received record.
    m_param.trainTime = static_cast<quint8>(ui->trainTime1_ComboBox->currentText().toInt());
    m_param.trainResistance = static_cast<quint8>(ui->resistance1_ComboBox->currentText().toInt());
    m_param.trainSpeed = static_cast<quint8>(ui->speed1_ComboBox->currentText().toInt());
    m_param.trainDirection = ui->CW1_Button->isChecked() ? 1 : 0;
    m_param.spasmProtect = ui->spasmClose1_Button->isChecked() ? 1 : 0;
    // The level comes from m_level rather than the buttons: with protection off no button is
    // checked, yet the last chosen level is still sent.
    m_param.spasmLevel = m_level;
    emit signalTrainParamChanged(m_param);
    MainWindowPageControl::getInstance()->switchPage(m_returnPage);
}

int TrainingParamSetting::confirmedSpeed(int speed, QWidget *parent)
{
    // Speeds up to SpeedLimit pass without a question; above it a modal dialog asks. For example,
    // 35 stays 35 when confirmed and becomes 30 when declined.
    if (speed <= SpeedLimit)
        return speed;
    ParamTipsDialog dialog(parent);
    dialog.setTipText(tr("设定速度已超30r/min，确认使用该速度训练吗？"));
    dialog.exec();
    return dialog.getResult() == ParamTipsDialog::ResultConfirm ? speed : SpeedLimit;
}

void TrainingParamSetting::confirmHighSpeed(QComboBox *box, const QString &text, QWidget *parent)
{
    // A declined speed moves the box to SpeedFallbackIndex, which shows 30 in a list starting at
    // SpeedMin. That change fires currentTextChanged again with 30, which needs no question, so
    // the dialog does not reopen.
    if (confirmedSpeed(text.toInt(), parent) != text.toInt())
        box->setCurrentIndex(SpeedFallbackIndex);
}

void TrainingParamSetting::on_speed1_ComboBox_currentTextChanged(const QString &text)
{
    confirmHighSpeed(ui->speed1_ComboBox, text, this);
}

// This only logs; the chosen direction is read from the buttons on confirm.
void TrainingParamSetting::on_CW1_Button_toggled(bool checked)
{
    if (checked)
        qCDebug(lcTraining) << "转向：" << 1;
}

void TrainingParamSetting::on_ACW1_Button_toggled(bool checked)
{
    if (checked)
        qCDebug(lcTraining) << "转向：" << 0;
}

void TrainingParamSetting::setLevelButtonsAllowed(bool allowed)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // every button is cleared.
    if (!allowed) {
        // A level button left checked would come back checked with the switch.
        m_levelGroup->setExclusive(false);
        for (QAbstractButton *button : m_levelGroup->buttons())
            button->setChecked(false);
        m_levelGroup->setExclusive(true);
    }
    // An uncheckable button cannot be checked by a click or by setChecked, so the buttons stay
    // clear while protection is off.
    for (QAbstractButton *button : m_levelGroup->buttons()) {
        button->setCheckable(allowed);
        button->setEnabled(allowed);
    }
}

void TrainingParamSetting::on_spasmClose1_Button_toggled(bool checked)
{
    // Turning protection on always selects the middle level. Turning it off leaves m_level at the
    // last chosen level.
    setLevelButtonsAllowed(checked);
    if (checked)
        ui->spasmMidd1_Button->setChecked(true);
}

void TrainingParamSetting::noteLevel(bool checked, quint8 level)
{
    // Only the newly checked button counts; the toggle-off of the previously checked button is
    // ignored.
    if (checked)
        m_level = level;
}

void TrainingParamSetting::on_spasmHigh1_Button_toggled(bool checked)
{
    noteLevel(checked, 3);
}

void TrainingParamSetting::on_spasmMidd1_Button_toggled(bool checked)
{
    noteLevel(checked, 2);
}

void TrainingParamSetting::on_spasmLow1_Button_toggled(bool checked)
{
    noteLevel(checked, 1);
}

void TrainingParamSetting::sendHeight(int value)
{
    // The log line comes before the emergency check, so refused presses are logged too.
    qCDebug(lcTraining) << "发送时间：" << QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    if (IceModule::getInstance()->isEmergency())
        return;
    // The owner of motion refuses while something else drives the trainer.
    Devices::instance()->owner()->moveHeight(value);
}

// One height command is sent per press, on the press rather than on release.
void TrainingParamSetting::on_upSpeedPlus_Btn_pressed()
{
    sendHeight(HeightUp);
}

void TrainingParamSetting::on_upSpeedMinus_Btn_pressed()
{
    sendHeight(HeightDown);
}
