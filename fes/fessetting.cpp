/*
 * Runs the FES page in two modes. In pure FES, channel tiles are edited through ChannelOnlyDialog,
 * their parameters are sent to the boxes through the FesControlDialog instance, and Start hands
 * the switched-on channels and minutes to the MotionOwner, whose queued tick and stop signals
 * update the page. In FES cycling, ChannelDialog binds muscles to channels, the crank parameters
 * and each box's muscle flag are sent, and the start button only checks the set-up and emits
 * signalStartGame. The page tells the owner whether it is shown only in pure FES, and leaving
 * during a treatment asks a question first. Box connection states enable the tiles, and a battery
 * level is shown on both tiles of its box.
 */
#include "fes/fessetting.h"
#include "ui_fessetting.h"

#include "app/devices.h"
#include "app/logcategories.h"
#include "fes/channeldialog.h"
#include "fes/channelonlydialog.h"
#include "fes/fescontroldialog.h"
#include "fes/fesparambtn.h"
#include "fes/festotalparamdialog.h"
#include "fes/musclebutton.h"
#include "settings/noticedialog.h"
#include "settings/questiondialog.h"
#include "training/motionowner.h"

#include <QEvent>
#include <QTimer>

namespace {

// Converts the seconds shown on the timing tiles into the milliseconds the frames carry.
constexpr int MillisecondsPerSecond = 1000;
// The fixed pulse-width range offered in the pure-FES dialog.
constexpr int PulseWidthMin = 50;
constexpr int PulseWidthMax = 500;
// The lower frequency limit in both dialogs; the upper limit comes from the global frequency tile.
constexpr int FrequencyMin = 10;

} // namespace

FesSetting::FesSetting(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FesSetting)
    , m_totalParamDialog(new FesTotalParamDialog(this))
    , m_channelDialog(new ChannelDialog(this))
    , m_channelOnlyDialog(new ChannelOnlyDialog(this))
{
    ui->setupUi(this);
    setUpTiles();

    // Only the first page of channel tiles is used, so the buttons that switch pages stay hidden.
    ui->FESA_Btn->hide();
    ui->FESB_Btn->hide();
    ui->stackedWidget->setCurrentIndex(0);

    setMotionOwner(Devices::instance()->owner());
    FesControlDialog *fes = FesControlDialog::getInstance();
    connect(fes, &FesControlDialog::signalDeviceStateChanged, this, &FesSetting::slotDeviceStateChanged);
    connect(fes, &FesControlDialog::signalGetBattery, this, &FesSetting::slotBatteryChanged);
    // Boxes connected before the page was made are usable at once.
    slotDeviceStateChanged(fes->connectStates());
    // Applies the pure-FES layout: the timing tiles are shown and the global pulse-width tile is
    // hidden.
    setMode(ModePureFes);
}

FesSetting::~FesSetting() = default;

// Queued: what the owner tells is handled after its own handling returned.
void FesSetting::setMotionOwner(MotionOwner *owner)
{
    // Every connection from the previous owner is removed, so its ticks do not arrive twice.
    if (m_owner)
        disconnect(m_owner, nullptr, this, nullptr);
    m_owner = owner;
    connect(m_owner, &MotionOwner::signalPureFesTick, this, &FesSetting::slotTrainTimer, Qt::QueuedConnection);
    connect(m_owner, &MotionOwner::signalPureFesStopped, this, &FesSetting::slotTreatmentStopped,
            Qt::QueuedConnection);
}

void FesSetting::setUpTiles()
{
    m_channels = {ui->channelA1_Widget, ui->channelA2_Widget, ui->channelA3_Widget, ui->channelA4_Widget,
                  ui->channelA5_Widget, ui->channelA6_Widget, ui->channelA7_Widget, ui->channelA8_Widget};
    const QList<MuscleButton *> secondPage = {ui->channelB1_Widget, ui->channelB2_Widget, ui->channelB3_Widget,
                                              ui->channelB4_Widget, ui->channelB5_Widget, ui->channelB6_Widget,
                                              ui->channelB7_Widget, ui->channelB8_Widget};
    // Tiles stay disabled until slotDeviceStateChanged reports their box as connected. The second
    // page's tiles are numbered but get no click handler.
    for (int i = 0; i < FesChannel::ChannelCount; ++i) {
        MuscleButton *tile = m_channels.at(i);
        tile->setChannel(i + 1);
        tile->setConnectState(false);
        tile->setBattery(0);
        tile->setEnabled(false);
        connect(tile, &MuscleButton::muscleButtonClicked, this, &FesSetting::slotChannelWidgetClicked);
        secondPage.at(i)->setChannel(i + 1);
        secondPage.at(i)->setEnabled(false);
    }

    // The titles are only marked for translation; applyTitles translates them each time it runs,
    // so a language change takes effect.
    m_globals = {
        {ui->trainTime_Widget, QT_TR_NOOP("治疗时间"), "min", 20, 1, 120},
        {ui->frequent_Widget, QT_TR_NOOP("全局频率"), "Hz", 100, 10, 100},
        {ui->upTime_Widget, QT_TR_NOOP("上升时间"), "s", 2, 0, 30},
        {ui->downTime_Widget, QT_TR_NOOP("下降时间"), "s", 2, 0, 30},
        {ui->openTime_Widget, QT_TR_NOOP("打开时间"), "s", 10, 0, 30},
        {ui->closeTime_Widget, QT_TR_NOOP("关闭时间"), "s", 10, 0, 30},
        {ui->plus_Widget, QT_TR_NOOP("全局脉宽"), "μs", 200, 50, 500},
    };
    applyTitles();
    connect(ui->trainTime_Widget, &FesParamBtn::fesButtonClicked, this, &FesSetting::slotTrainTimeBtnClicked);
    connect(ui->frequent_Widget, &FesParamBtn::fesButtonClicked, this, &FesSetting::slotFrequentBtnClicked);
    connect(ui->upTime_Widget, &FesParamBtn::fesButtonClicked, this, &FesSetting::slotUpTimeBtnClicked);
    connect(ui->downTime_Widget, &FesParamBtn::fesButtonClicked, this, &FesSetting::slotDownTimeBtnClicked);
    connect(ui->openTime_Widget, &FesParamBtn::fesButtonClicked, this, &FesSetting::slotOpenTimeBtnClicked);
    connect(ui->closeTime_Widget, &FesParamBtn::fesButtonClicked, this, &FesSetting::slotCloseTimeBtnClicked);
    connect(ui->plus_Widget, &FesParamBtn::fesButtonClicked, this, &FesSetting::slotPlusBtnClicked);
}

// The tiles' titles follow the language; a running treatment shows what is left.
void FesSetting::applyTitles()
{
    for (const GlobalTile &global : qAsConst(m_globals))
        global.tile->setTitleAndUnit(tr(global.title), QString::fromUtf8(global.unit));
    // While a treatment runs, the time tile's title changes to show that it counts the remaining
    // time.
    if (m_running)
        ui->trainTime_Widget->setTitle(tr("剩余时间"));
}

void FesSetting::setMode(int mode)
{
    // The same page shown in the other mode: in FES cycling it drives nothing.
    if (isVisible() && mode != m_mode && m_toldShown)
        tellShown(false);
    // The owner is told before the mode changes. Example: switching a visible pure-FES page to
    // cycling reports the page as hidden, and switching back reports it shown again.
    m_mode = mode;
    if (isVisible() && mode == ModePureFes && !m_toldShown)
        tellShown(true);
    if (mode == ModePureFes)
        qCDebug(lcFes).noquote() << QStringLiteral("E_fesType:单纯电刺激");
    const bool cycling = mode == ModeFesCycling;
    // Cycling hides the treatment time and the four timing tiles and shows the global pulse-width
    // tile; pure FES does the reverse.
    for (QWidget *tile : {ui->trainTime_Widget, ui->upTime_Widget, ui->downTime_Widget, ui->openTime_Widget,
                          ui->closeTime_Widget})
        tile->setVisible(!cycling);
    ui->plus_Widget->setVisible(cycling);
}

// ---------------------------------------------------------------- showing

void FesSetting::showEvent(QShowEvent *event)
{
    // A treatment that runs keeps its button and its time left.
    if (!m_running) {
        resetGlobalTiles();
        ui->OK_Btn->setText(tr("开始"));
    }
    // Channel tiles are rebuilt every time the page is shown, but global tiles are reset only when
    // no treatment runs.
    resetChannelTiles();
    // The user is back on the page, so a later leave asks the question again.
    m_keptOffPage = false;
    if (m_mode == ModePureFes)
        tellShown(true);
    QWidget::showEvent(event);
}

// Leaving the page ends a treatment that runs.
void FesSetting::hideEvent(QHideEvent *event)
{
    if (m_toldShown)
        tellShown(false);
    QWidget::hideEvent(event);
}

void FesSetting::tellShown(bool shown)
{
    // The flag is recorded so that hideEvent and setMode report each change only once.
    m_toldShown = shown;
    m_owner->pageShown(MotionDriver::PureFes, shown);
}

void FesSetting::resetGlobalTiles()
{
    for (const GlobalTile &global : qAsConst(m_globals))
        global.tile->setValue(global.defaultValue);
}

void FesSetting::resetChannelTiles()
{
    for (int i = 0; i < FesChannel::ChannelCount; ++i) {
        MuscleButton *tile = m_channels.at(i);
        if (m_mode == ModePureFes) {
            // Pure FES starts afresh, unless its treatment still runs.
            if (!m_running)
                m_pureParams.at(size_t(i)) = ST_MuscleParam();
            // In cycling mode a channel that was never set up shows an empty muscle with its
            // switch off, drawn in the pure-FES style.
            tile->setMuscleParam(m_pureParams.at(size_t(i)));
            tile->setSwitchState(m_pureParams.at(size_t(i)).isSwitch);
            tile->setMode(ModePureFes);
            qCDebug(lcFes).noquote() << QStringLiteral("窗体i:") << i;
        } else if (m_cyclingConfigured.at(size_t(i))) {
            tile->setMuscleParam(m_cyclingParams.at(size_t(i)));
            tile->setSwitchState(m_cyclingParams.at(size_t(i)).isSwitch);
            tile->setMode(ModeFesCycling);
            qCDebug(lcFes).noquote() << QStringLiteral("FES车点击为1:") << i;
        } else {
            tile->setMuscleParam(ST_MuscleParam());
            tile->setSwitchState(false);
            tile->setMode(ModePureFes);
            qCDebug(lcFes).noquote() << QStringLiteral("FES车点击为0:") << i;
        }
    }
}

void FesSetting::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi rewrites the form's texts, so the titles and the button text are set again
        // after it.
        ui->retranslateUi(this);
        qCDebug(lcFes).noquote() << QStringLiteral("改变语言");
        applyTitles();
        // Bound muscles are named in the new language.
        for (int i = 0; i < FesChannel::ChannelCount; ++i) {
            ST_MuscleParam &bound = m_cyclingParams.at(size_t(i));
            // A channel with muscleId 0 has no bound muscle to rename.
            if (bound.muscleId == 0)
                continue;
            bound.muscleName = ChannelDialog::muscleNameOf(bound.muscleId);
            ST_MuscleParam shown = m_channels.at(i)->getMuscleParam();
            // The tile is renamed only if it still shows the same muscle, so a tile showing
            // pure-FES settings keeps them.
            if (shown.muscleId == bound.muscleId) {
                shown.muscleName = bound.muscleName;
                m_channels.at(i)->setMuscleParam(shown);
            }
        }
        ui->OK_Btn->setText(m_running ? tr("结束") : tr("开始"));
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------- global tiles

const FesSetting::GlobalTile &FesSetting::globalTile(const FesParamBtn *tile) const
{
    for (const GlobalTile &global : m_globals) {
        if (global.tile == tile)
            return global;
    }
    // A tile that is not in the list falls back to the first entry, the treatment time.
    return m_globals.first();
}

void FesSetting::editGlobal(FesParamBtn *tile)
{
    const GlobalTile &global = globalTile(tile);
    m_totalParamDialog->setTitleAndUnit(tile->title(), tile->unit());
    m_totalParamDialog->setRange(global.min, global.max);
    m_totalParamDialog->setValue(tile->getValue());
    // exec() is modal. Whatever value the dialog holds afterwards is written to the tile.
    m_totalParamDialog->exec();
    tile->setValue(m_totalParamDialog->getValue());
    // The treatment time is the console's own; every other value goes to the boxes.
    if (tile != ui->trainTime_Widget)
        sendChannelParams();
}

void FesSetting::slotTrainTimeBtnClicked()
{
    editGlobal(ui->trainTime_Widget);
}

void FesSetting::slotFrequentBtnClicked()
{
    editGlobal(ui->frequent_Widget);
}

void FesSetting::slotUpTimeBtnClicked()
{
    editGlobal(ui->upTime_Widget);
}

void FesSetting::slotDownTimeBtnClicked()
{
    editGlobal(ui->downTime_Widget);
}

void FesSetting::slotOpenTimeBtnClicked()
{
    editGlobal(ui->openTime_Widget);
}

void FesSetting::slotCloseTimeBtnClicked()
{
    editGlobal(ui->closeTime_Widget);
}

void FesSetting::slotPlusBtnClicked()
{
    editGlobal(ui->plus_Widget);
}

// A channel's frequency and pulse width with the global timing, the times in ms.
void FesSetting::sendChannelParam(int channel, const ST_MuscleParam &muscle)
{
    ST_FesChannelParam param;
    param.frequency = uint16_t(muscle.frequency);
    param.pulseWidth = uint16_t(muscle.plus);
    // Example: a rise time of 2 s gives 2000 ms. The largest tile value, 30 s, gives 30000, which
    // fits in 16 bits.
    param.riseTime = uint16_t(ui->upTime_Widget->getValue() * MillisecondsPerSecond);
    param.openTime = uint16_t(ui->openTime_Widget->getValue() * MillisecondsPerSecond);
    param.fallTime = uint16_t(ui->downTime_Widget->getValue() * MillisecondsPerSecond);
    param.closeTime = uint16_t(ui->closeTime_Widget->getValue() * MillisecondsPerSecond);
    // The channel number is split into a box and a channel within that box by FesChannel.
    FesControlDialog::getInstance()->sendChannelParam(uint8_t(FesChannel::boxOf(channel)),
                                                      uint8_t(FesChannel::boxChannelOf(channel)), param);
}

void FesSetting::sendChannelParams()
{
    for (int i = 0; i < FesChannel::ChannelCount; ++i) {
        MuscleButton *tile = m_channels.at(i);
        // Only enabled tiles, which are the tiles of connected boxes, are sent, whatever the state
        // of their switch.
        if (tile->isEnabled())
            sendChannelParam(i + 1, tile->getMuscleParam());
    }
}

// ---------------------------------------------------------------- channel tiles

void FesSetting::slotChannelWidgetClicked(int channel)
{
    // Channel numbers outside 1 to ChannelCount are ignored.
    if (channel < 1 || channel > FesChannel::ChannelCount)
        return;
    MuscleButton *tile = m_channels.at(channel - 1);
    if (m_mode == ModePureFes)
        editPureChannel(channel, tile);
    else
        editCyclingChannel(channel, tile);
}

// The dialog opens with the channel's own settings, its currents included:
// the ones its box last got.
void FesSetting::editPureChannel(int channel, MuscleButton *tile)
{
    const ST_MuscleParam own = m_pureParams.at(size_t(channel - 1));
    ChannelOnlyDialog *dialog = m_channelOnlyDialog;
    dialog->setChannel(channel);
    dialog->setPulseWidthRange(PulseWidthMin, PulseWidthMax);
    // Example: a global frequency of 60 Hz limits the dialog to 10–60 Hz.
    dialog->setFrequencyRange(FrequencyMin, ui->frequent_Widget->getValue());
    dialog->setFrequency(own.frequency);
    dialog->setPulseWidth(own.plus);
    dialog->setMaxCurrent(own.maxCurrent);
    dialog->setMinCurrent(own.minCurrent);
    dialog->setSwitchState(own.isSwitch);
    dialog->exec();
    // Closed without confirming, the channel keeps what it had.
    if (!dialog->isConfirmed())
        return;
    const ST_MuscleParam chosen = dialog->getMuscleParam();
    m_pureParams.at(size_t(channel - 1)) = chosen;
    tile->setMuscleParam(chosen);
    tile->setSwitchState(chosen.isSwitch);
    tile->setMode(ModePureFes);
    // A channel that is switched off is stored and shown but not sent.
    if (chosen.isSwitch)
        sendChannelParam(channel, chosen);
}

bool FesSetting::crankParamOf(const ST_MuscleParam &muscle, ST_FesCrankChannelParam *param) const
{
    param->frequency = uint16_t(muscle.frequency);
    param->pulseWidth = uint16_t(muscle.plus);
    param->minCurrent = uint8_t(muscle.minCurrent);
    param->maxCurrent = uint16_t(muscle.maxCurrent);
    param->limb = uint8_t(FesChannel::limbOf(muscle.muscleId));
    param->side = uint8_t(FesChannel::sideOf(muscle.muscleId));
    ST_RecipeParam forward;
    ST_RecipeParam reverse;
    // With no angle windows for the muscle, all four angles are set to 0 and false is returned.
    if (!m_recipes.windowsOf(muscle.muscleId, &forward, &reverse)) {
        qCWarning(lcFes).noquote() << QStringLiteral("XML为空");
        param->forwardStartAngle = param->forwardStopAngle = 0;
        param->reverseStartAngle = param->reverseStopAngle = 0;
        return false;
    }
    param->forwardStartAngle = uint16_t(forward.startAngle);
    param->forwardStopAngle = uint16_t(forward.stopAngle);
    param->reverseStartAngle = uint16_t(reverse.startAngle);
    param->reverseStopAngle = uint16_t(reverse.stopAngle);
    qCDebug(lcFes) << forward.startAngle << forward.stopAngle << reverse.startAngle << reverse.stopAngle;
    return true;
}

// Each channel opens with its own muscle (none for a channel never set up)
// and its own currents.
void FesSetting::editCyclingChannel(int channel, MuscleButton *tile)
{
    const ST_MuscleParam own = m_cyclingParams.at(size_t(channel - 1));
    ChannelDialog *dialog = m_channelDialog;
    dialog->setChannel(channel);
    dialog->setFrequencyRange(FrequencyMin, ui->frequent_Widget->getValue());
    // In cycling the upper pulse-width limit comes from the global pulse-width tile, not from
    // PulseWidthMax.
    dialog->setPulseWidthRange(PulseWidthMin, ui->plus_Widget->getValue());
    dialog->setFrequency(own.frequency);
    dialog->setPulseWidth(own.plus);
    dialog->selectMuscle(own.muscleId);
    dialog->setRunning(m_running);
    dialog->setMaxCurrent(own.maxCurrent);
    dialog->setMinCurrent(own.minCurrent);
    dialog->setSwitchState(own.isSwitch);
    dialog->exec();
    if (!dialog->isConfirmed())
        return;
    const ST_MuscleParam chosen = dialog->getMuscleParam();
    // A confirmed channel counts as set up even with its switch off, so resetChannelTiles shows it
    // again next time.
    m_cyclingConfigured.at(size_t(channel - 1)) = true;
    m_cyclingParams.at(size_t(channel - 1)) = chosen;
    tile->setMuscleParam(chosen);
    tile->setSwitchState(chosen.isSwitch);
    tile->setMode(ModeFesCycling);
    // The box's flag is published before the send, so turning a channel off also updates the flag.
    publishMuscleFlag(FesChannel::boxOf(channel));

    ST_FesCrankChannelParam param;
    crankParamOf(chosen, &param);
    if (!chosen.isSwitch)
        return;
    FesControlDialog::getInstance()->sendCrankChannelParam(uint8_t(FesChannel::boxOf(channel)),
                                                           uint8_t(FesChannel::boxChannelOf(channel)), param);
    qCDebug(lcFes) << "11111111111" << param.forwardStartAngle << param.forwardStopAngle;
}

// A box takes the trainer's records in FES cycling only while one of its
// channels is set up with its switch on.
void FesSetting::publishMuscleFlag(int box)
{
    bool open = false;
    // Box b owns channels 2b-1 and 2b; for box 2 that is channels 3 and 4, at indices 2 and 3.
    for (int channel = 2 * box - 1; channel <= 2 * box; ++channel) {
        const size_t index = size_t(channel - 1);
        open = open || (m_cyclingConfigured.at(index) && m_cyclingParams.at(index).isSwitch);
    }
    FesControlDialog::getInstance()->setMuscleOpen(box, open);
}

// ---------------------------------------------------------------- stimulation

void FesSetting::on_OK_Btn_clicked()
{
    if (m_mode == ModeFesCycling) {
        // In cycling this button never starts stimulation itself.
        if (mayStartCycling())
            emit signalStartGame();
        return;
    }
    if (m_running)
        stopStimulation();
    else
        startStimulation();
}

bool FesSetting::anyBoxConnected() const
{
    FesControlDialog *fes = FesControlDialog::getInstance();
    for (int box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
        if (fes->isDeviceConnected(box))
            return true;
    }
    return false;
}

// Tells why a start is refused; false, for the caller to return.
bool FesSetting::refuseStart(const QString &why)
{
    qCInfo(lcFes).noquote() << "FES start refused:" << why;
    NoticeDialog::showNotice(tr("提示"), why);
    return false;
}

bool FesSetting::mayStartStimulation(const QList<QPair<quint8, quint8>> &channels)
{
    // The checks run in this order, and only the first refusal is shown.
    if (!anyBoxConnected())
        return refuseStart(tr("没有已连接的电刺激盒。请打开电刺激盒，等它连接后再开始。"));
    if (channels.isEmpty())
        return refuseStart(tr("没有可用的通道。请点按已连接电刺激盒的通道，设置电流并打开开关。"));
    if (ui->trainTime_Widget->getValue() < 1)
        return refuseStart(tr("治疗时间至少为1分钟。"));
    return true;
}

// FES cycling needs a connected box with a channel bound to a muscle and
// switched on; the training itself is started through the set-up page.
bool FesSetting::mayStartCycling()
{
    if (!anyBoxConnected())
        return refuseStart(tr("没有已连接的电刺激盒。请打开电刺激盒，等它连接后再开始。"));
    FesControlDialog *fes = FesControlDialog::getInstance();
    for (int channel = 1; channel <= FesChannel::ChannelCount; ++channel) {
        const int box = FesChannel::boxOf(channel);
        const size_t index = size_t(channel - 1);
        // All four conditions must hold for a single channel; when the box's flag is off, its
        // switched-on channels do not count.
        if (m_cyclingConfigured.at(index) && m_cyclingParams.at(index).isSwitch && fes->isDeviceConnected(box)
            && fes->isMuscleOpen(box))
            return true;
    }
    return refuseStart(tr("没有设置好的通道。请点按已连接电刺激盒的通道，选择肌肉、设置电流并打开开关。"));
}

// The owner switches the channels on and counts the minutes: the switched-on
// channels of the boxes that are connected.
void FesSetting::startStimulation()
{
    FesControlDialog *fes = FesControlDialog::getInstance();
    QList<QPair<quint8, quint8>> channels;
    // Collects (box, box channel) pairs for pure-FES channels that are switched on and whose box
    // is connected.
    for (int channel = 1; channel <= FesChannel::ChannelCount; ++channel) {
        const int box = FesChannel::boxOf(channel);
        if (m_pureParams.at(size_t(channel - 1)).isSwitch && fes->isDeviceConnected(box))
            channels.append({quint8(box), quint8(FesChannel::boxChannelOf(channel))});
    }
    if (!mayStartStimulation(channels))
        return;
    ui->trainTime_Widget->setTitle(tr("剩余时间"));
    // The set minutes are kept so that showTreatmentEnded can restore them after the countdown has
    // changed the tile.
    m_setMinutes = ui->trainTime_Widget->getValue();
    m_remainingMinutes = m_setMinutes;
    m_running = true;
    ui->OK_Btn->setText(tr("结束"));
    m_owner->startPureFes(channels, m_remainingMinutes);
}

void FesSetting::stopStimulation()
{
    m_owner->stopPureFes();
    showTreatmentEnded();
}

// The set time comes back, ready for the next treatment.
void FesSetting::showTreatmentEnded()
{
    m_running = false;
    m_keptOffPage = false;
    ui->OK_Btn->setText(tr("开始"));
    ui->trainTime_Widget->setTitle(tr("治疗时间"));
    // Before any start m_setMinutes is below 1, and the tile keeps its value.
    if (m_setMinutes >= 1)
        ui->trainTime_Widget->setValue(m_setMinutes);
}

void FesSetting::slotTrainTimer(int remainingMinutes)
{
    m_remainingMinutes = remainingMinutes;
    ui->trainTime_Widget->setValue(m_remainingMinutes);
}

void FesSetting::slotTreatmentStopped(StopReason reason)
{
    // A stop that arrives after the page has already ended the treatment, for example after a
    // user's stop, does nothing.
    if (!m_running)
        return;
    qCInfo(lcFes).noquote() << "pure FES treatment ended:" << MotionTypes::reasonName(reason);
    showTreatmentEnded();
    // Ended while the leave question was open: nothing is left to ask, the
    // page is left as asked.
    if (m_leaveQuestion)
        m_leaveQuestion->close();
}

// ---------------------------------------------------------------- leaving

bool FesSetting::askBeforeLeaving(std::function<void()> leave)
{
    // A return of false lets the caller leave at once. A return of true means leave runs later,
    // from leaveAnswered.
    if (m_mode != ModePureFes || !m_running || m_keptOffPage)
        return false;
    m_pendingLeave = std::move(leave);
    // While the question is open, a further request only replaces the pending leave.
    if (m_leaveQuestion)
        return true;
    m_leaveQuestion = QuestionDialog::ask(tr("提示"), tr("电刺激仍在进行。离开本页前是否停止电刺激？"),
                                          tr("停止电刺激"), tr("继续电刺激"),
                                          [page = QPointer<FesSetting>(this)](bool stop) {
                                              if (page)
                                                  page->leaveAnswered(stop);
                                          });
    return true;
}

// Kept running, the treatment goes on off the page until its time is up,
// the title bar's stop, an emergency or the quit.
void FesSetting::leaveAnswered(bool stop)
{
    // The treatment may have ended while the question was open, in which case only the leave is
    // carried out.
    if (m_running) {
        if (stop) {
            stopStimulation();
        } else {
            m_keptOffPage = true;
            m_owner->keepPureFesOffPage();
        }
    }
    // A moved-from std::function is left in an unspecified state, so it is cleared explicitly and
    // the leave runs only once.
    std::function<void()> leave = std::move(m_pendingLeave);
    m_pendingLeave = nullptr;
    if (leave)
        leave();
}

void FesSetting::on_FESA_Btn_clicked()
{
    ui->stackedWidget->setCurrentIndex(0);
}

void FesSetting::on_FESB_Btn_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
}

// ---------------------------------------------------------------- boxes

// The hub's link asks every 5 s by itself; this asks once now.
void FesSetting::slotGetBattery()
{
    FesControlDialog *fes = FesControlDialog::getInstance();
    for (uint8_t box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
        if (fes->isDeviceConnected(box))
            fes->sendBatteryQuery(box);
    }
}

void FesSetting::slotBatteryChanged(int deviceNo, int batteryValue)
{
    if (!FesControlDialog::getInstance()->isDeviceConnected(deviceNo))
        return;
    // Box n's tiles sit at indices 2n-2 and 2n-1, so box 2 updates the tiles of channels 3 and 4.
    m_channels.at(2 * deviceNo - 2)->setBattery(batteryValue);
    m_channels.at(2 * deviceNo - 1)->setBattery(batteryValue);
}

void FesSetting::slotDeviceStateChanged(QList<uint8_t> states)
{
    // A list shorter than BoxCount updates only the boxes it covers.
    for (int box = 1; box <= FesBoxRegistry::BoxCount && box <= states.size(); ++box) {
        const bool connected = states.at(box - 1) == 1;
        for (MuscleButton *tile : {m_channels.at(2 * box - 2), m_channels.at(2 * box - 1)}) {
            // A tile of a disconnected box is disabled and its battery is shown as 0.
            tile->setEnabled(connected);
            tile->setConnectState(connected);
            if (!connected)
                tile->setBattery(0);
        }
    }
}
