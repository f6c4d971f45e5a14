/*
 * Holds what every channel dialog shares: the channel name, the on/off switch, and the sliders
 * with value labels for frequency, pulse width and minimum and maximum current. It sends changes
 * to the stimulator box through the FesControlDialog singleton. A subclass must pass its form's
 * widgets through bindControls before any other call, since every method works through m_controls.
 * While the switch is on, current changes go to the open dialog's box as they happen, while
 * frequency and pulse width go on slider release. Confirm asks the subclass's mayConfirm first,
 * then records the values shown; with the switch on it also sends both currents and leaves
 * adjustment mode.
 */
#include "fes/channeldialogbase.h"

#include "app/logcategories.h"
#include "fes/fescontroldialog.h"
#include "training/icemodule.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// Each button press moves the slider by one frequency or current unit, or by ten pulse-width
// units.
constexpr int FrequencyStep = 1;
constexpr int PulseWidthStep = 10;
constexpr int CurrentStep = 1;
// The maximum-current slider's range is 0 to this, set once in bindControls.
constexpr int MaxCurrentLimit = 100;
// The upper end the minimum slider gets whenever the maximum moves; the value-changed handlers
// still hold its value at or below the maximum.
constexpr int MinCurrentLimit = 99;

} // namespace

ChannelDialogBase::ChannelDialogBase(QWidget *parent)
    : PromptDialogBase(parent)
{
}

void ChannelDialogBase::bindControls(const Controls &controls)
{
    // Only the pointers are kept; the widgets belong to the subclass's form.
    m_controls = controls;
    m_controls.maxCurrent->setRange(0, MaxCurrentLimit);
    showSwitch();
    showChannelName();
}

// ---------------------------------------------------------------- set-up

void ChannelDialogBase::setChannel(int channel)
{
    m_channel = channel;
    showChannelName();
}

void ChannelDialogBase::showChannelName()
{
    const int number = FesChannel::boxChannelOf(m_channel);
    QString name;
    // Box numbers other than 1 to 3 fall to the D text. Example: boxOf 2 and boxChannelOf 3 give
    // "通道B3".
    switch (FesChannel::boxOf(m_channel)) {
    case 1: name = tr("通道A%1"); break;
    case 2: name = tr("通道B%1"); break;
    case 3: name = tr("通道C%1"); break;
    default: name = tr("通道D%1"); break;
    }
    m_controls.channelName->setText(name.arg(number));
}

void ChannelDialogBase::setFrequencyRange(int min, int max)
{
    m_controls.frequency->setRange(min, max);
}

void ChannelDialogBase::setFrequency(int hertz)
{
    m_controls.frequency->setValue(hertz);
    // The label shows the slider's value after setValue clamps it to the range, not the value
    // asked for; an unchanged value emits no valueChanged, so the label is set here.
    m_controls.frequencyValue->setNum(m_controls.frequency->value());
}

void ChannelDialogBase::setPulseWidthRange(int min, int max)
{
    m_controls.pulseWidth->setRange(min, max);
}

void ChannelDialogBase::setPulseWidth(int microseconds)
{
    m_controls.pulseWidth->setValue(microseconds);
    m_controls.pulseWidthValue->setNum(m_controls.pulseWidth->value());
}

// Set after the maximum: the minimum's range reaches up to it.
void ChannelDialogBase::setMinCurrent(int milliamperes)
{
    // Example: with the maximum at 30, setMinCurrent(40) leaves both the slider and the label at
    // 30.
    m_controls.minCurrent->setRange(0, m_controls.maxCurrent->value());
    m_controls.minCurrent->setValue(milliamperes);
    m_controls.minCurrentValue->setNum(m_controls.minCurrent->value());
}

void ChannelDialogBase::setMaxCurrent(int milliamperes)
{
    // A changed value also runs on_maxCurrent_Slider_valueChanged, which pulls down a minimum
    // standing above it; nothing reaches the box while the dialog is hidden.
    m_controls.maxCurrent->setValue(milliamperes);
    m_controls.maxCurrentValue->setNum(m_controls.maxCurrent->value());
}

void ChannelDialogBase::setSwitchState(bool on)
{
    m_switch = on;
    showSwitch();
}

void ChannelDialogBase::showSwitch()
{
    m_controls.switchButton->setIcon(QIcon(m_switch ? QStringLiteral(":/DependFile/Source/gamePage/switchOn.png")
                                                    : QStringLiteral(":/DependFile/Source/gamePage/switchOff.png")));
}

// Switched while the dialog is open, the box enters or leaves its adjustment
// mode with it.
void ChannelDialogBase::on_switch_Btn_clicked()
{
    setSwitchState(!m_switch);
    // Only while visible; a switch turned on before opening is sent by showEvent instead.
    if (isVisible())
        FesControlDialog::getInstance()->sendChannelAdjustMode(box(), boxChannel(), m_switch);
}

// Opening with the switch on puts the box into its adjustment mode. The
// dialog opens with the channel's own currents, the ones its box last got.
void ChannelDialogBase::showEvent(QShowEvent *event)
{
    // Ties the minimum's range to the maximum again, undoing the wider range
    // on_maxCurrent_Slider_valueChanged sets.
    m_controls.minCurrent->setRange(0, m_controls.maxCurrent->value());
    m_controls.maxCurrentValue->setNum(m_controls.maxCurrent->value());
    // Each opening starts the drag counters of currentChanged from zero.
    m_minCurrentChanges = 0;
    m_maxCurrentChanges = 0;
    if (m_switch)
        FesControlDialog::getInstance()->sendChannelAdjustMode(box(), boxChannel(), true);
    PromptDialogBase::showEvent(event);
}

// ---------------------------------------------------------------- controls

int ChannelDialogBase::numberOf(const QLabel *label)
{
    // Confirm and the release handlers read values from the labels rather than the sliders; text
    // that is not a number gives 0.
    return label->text().toInt();
}

void ChannelDialogBase::stepSlider(QSlider *slider, int step)
{
    // QSlider clamps, so a step at either end of the range changes nothing and emits no
    // valueChanged.
    slider->setValue(slider->value() + step);
}

// The slider's change tells the box (currentChanged).
void ChannelDialogBase::stepCurrent(QSlider *slider, int step)
{
    stepSlider(slider, step);
}

void ChannelDialogBase::on_frequentMinus_Btn_clicked()
{
    stepSlider(m_controls.frequency, -FrequencyStep);
}

void ChannelDialogBase::on_frequentPlus_Btn_clicked()
{
    stepSlider(m_controls.frequency, FrequencyStep);
}

void ChannelDialogBase::on_PWMMinus_Btn_clicked()
{
    stepSlider(m_controls.pulseWidth, -PulseWidthStep);
}

void ChannelDialogBase::on_PWMPlus_Btn_clicked()
{
    stepSlider(m_controls.pulseWidth, PulseWidthStep);
}

void ChannelDialogBase::on_minCurrentMinus_Btn_clicked()
{
    stepCurrent(m_controls.minCurrent, -CurrentStep);
}

void ChannelDialogBase::on_minCurrentPlus_Btn_clicked()
{
    stepCurrent(m_controls.minCurrent, CurrentStep);
}

void ChannelDialogBase::on_maxCurrentMinus_Btn_clicked()
{
    stepCurrent(m_controls.maxCurrent, -CurrentStep);
}

void ChannelDialogBase::on_maxCurrentPlus_Btn_clicked()
{
    stepCurrent(m_controls.maxCurrent, CurrentStep);
}

void ChannelDialogBase::on_frequent_Slider_valueChanged(int value)
{
    m_controls.frequencyValue->setNum(value);
}

void ChannelDialogBase::on_plus_Slider_valueChanged(int value)
{
    m_controls.pulseWidthValue->setNum(value);
}

void ChannelDialogBase::on_minCurrent_Slider_valueChanged(int value)
{
    // The minimum never stands above the maximum.
    if (value > m_controls.maxCurrent->value()) {
        // Setting the slider to the maximum runs this handler again with that value, which then
        // shows and sends it; returning keeps the too-high value from the label and the box.
        m_controls.minCurrent->setValue(m_controls.maxCurrent->value());
        return;
    }
    m_controls.minCurrentValue->setNum(value);
    currentChanged(m_controls.minCurrent, &m_minCurrentChanges, value);
}

void ChannelDialogBase::on_maxCurrent_Slider_valueChanged(int value)
{
    m_controls.maxCurrentValue->setNum(value);
    m_controls.minCurrent->setRange(0, MinCurrentLimit);
    // The page step equals the maximum, so a page step on the minimum's track moves it by that
    // amount before its handler holds it to the maximum.
    m_controls.minCurrent->setPageStep(value);
    if (m_controls.minCurrent->value() > value)
        m_controls.minCurrent->setValue(value);
    currentChanged(m_controls.maxCurrent, &m_maxCurrentChanges, value);
}

// With the switch on, the box gets every current the open dialog shows: a
// button, a tap on the track or a key at once; while the therapist drags a
// slider, every CurrentSendEvery-th change, and the release sends the rest.
// The values set up before the dialog opens are the box's already.
void ChannelDialogBase::currentChanged(QSlider *slider, int *changes, int value)
{
    if (!m_switch || !isVisible())
        return;
    if (!slider->isSliderDown()) {
        sendCurrentNow(value);
        return;
    }
    // The counter is reset on each opening and each release, so the first send in a drag comes on
    // the CurrentSendEvery-th change.
    if (++*changes < CurrentSendEvery)
        return;
    *changes = 0;
    sendCurrentNow(value);
}

void ChannelDialogBase::sendCurrentNow(int milliamperes)
{
    // The cast keeps the low 8 bits; the current ranges set in this file, 0-100 and 0-99, fit.
    FesControlDialog::getInstance()->sendChannelCurrent(box(), boxChannel(), uint8_t(milliamperes));
}

void ChannelDialogBase::on_frequent_Slider_sliderReleased()
{
    // Frequency and pulse width go to the box only here, with the label's value; button presses
    // change them without sending.
    if (m_switch)
        FesControlDialog::getInstance()->sendChannelFrequency(box(), boxChannel(),
                                                              uint16_t(numberOf(m_controls.frequencyValue)));
}

void ChannelDialogBase::on_plus_Slider_sliderReleased()
{
    if (m_switch)
        FesControlDialog::getInstance()->sendChannelPulseWidth(box(), boxChannel(),
                                                               uint16_t(numberOf(m_controls.pulseWidthValue)));
}

// A released current slider always tells the box the current shown.
void ChannelDialogBase::on_minCurrent_Slider_sliderReleased()
{
    const int current = numberOf(m_controls.minCurrentValue);
    // Resets the drag counter, so the next drag counts afresh.
    m_minCurrentChanges = 0;
    qCDebug(lcFes).noquote() << QStringLiteral("最小电流") << current;
    sendCurrentNow(current);
}

void ChannelDialogBase::on_maxCurrent_Slider_sliderReleased()
{
    const int current = numberOf(m_controls.maxCurrentValue);
    m_maxCurrentChanges = 0;
    qCDebug(lcFes).noquote() << QStringLiteral("最大电流") << current;
    sendCurrentNow(current);
}

// ---------------------------------------------------------------- confirm

void ChannelDialogBase::on_confirm_Btn_clicked()
{
    ST_MuscleParam shown;
    // Read from the labels, so the recorded values are the ones the therapist saw.
    shown.plus = numberOf(m_controls.pulseWidthValue);
    shown.minCurrent = numberOf(m_controls.minCurrentValue);
    shown.frequency = numberOf(m_controls.frequencyValue);
    shown.maxCurrent = numberOf(m_controls.maxCurrentValue);
    shown.isSwitch = m_switch;
    // A refused confirm returns before anything is sent or recorded.
    if (!mayConfirm())
        return;
    m_confirmed = shown;
    FesControlDialog *fes = FesControlDialog::getInstance();
    // With the switch off, the values are recorded and the dialog finishes, but nothing is sent.
    if (m_switch) {
        // The box keeps what is confirmed, the maximum last.
        sendCurrentNow(shown.minCurrent);
        sendCurrentNow(shown.maxCurrent);
        fes->sendChannelAdjustMode(box(), boxChannel(), false);
        // One index, combining box and channel, names the slot in m_confirmedMaxCurrents and the
        // channel passed to IceModule.
        const int index = FesChannel::currentIndexOf(box(), boxChannel());
        m_confirmedMaxCurrents.at(size_t(index)) = shown.maxCurrent;
        qCDebug(lcFes) << "index:" << index;
        IceModule::getInstance()->setChannelCurrent(index, shown.maxCurrent);
    }
    finishWith(ResultConfirm);
}

ST_MuscleParam ChannelDialogBase::getMuscleParam() const
{
    return m_confirmed;
}

void ChannelDialogBase::retranslateForm()
{
    // The subclass's texts are redone first; then the channel name and the switch icon are drawn
    // again from state.
    retranslateDialog();
    showChannelName();
    showSwitch();
}
