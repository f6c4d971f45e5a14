/*
 * Owns every motion of the trainer and the FES boxes and lets one driver act at a time: training,
 * BCI movement, pure FES or lift. mayStart decides whether a driver may begin, and each stop of
 * the active driver goes through act, which asks MotionRule what to do for the situation and
 * driver while apply carries it out. Page requests are posted to this object's thread and run in
 * the order they were asked. Records from the trainer link enter slotRecord, which feeds the
 * silence, emergency, training, over-speed and startup-motion watches. m_state is the shared
 * picture, published after each change; Clock timers drive the countdown, BCI length, treatment
 * minutes and over-speed run-out.
 */
#include "training/motionowner.h"

#include "app/logcategories.h"
#include "comm/clock.h"
#include "comm/controllerprotocol.h"
#include "comm/trainerlink.h"
#include "fes/fesframes.h"
#include "fes/feshublink.h"
#include "game/gamedatalink.h"
#include "game/gamesocket.h"
#include "training/recordsilencewatch.h"

#include <QThread>

namespace {

using Situation = MotionRule::Situation;

// Speed in r/min written into every BCI movement record by bciParam.
constexpr quint8 BciSpeed = 20;
// Written into the trainTime of every BCI record; the movement's length is timed here by
// m_bciTimer, not by that field.
constexpr quint8 BciTimeNotSent = 99;
// Part 2 means both limbs; only then does bciParam set trainMode to BciModeBothLimbs, and every
// other part gets mode 0.
constexpr int BothLimbs = 2;
constexpr quint8 BciModeBothLimbs = 4;
// The boarding value that ends boarding; it is also the command sent to stop the lift.
constexpr int BoardingEnd = 0;

// The record of a BCI movement: passive (both limbs: mode 4), spasm
// protection on at level 1, forward at 20 r/min.
ST_BicycleParam bciParam(int part)
{
    // A fresh record is built for each movement, so nothing of a previous part survives. Part 1
    // gives trainLimp 1 and mode 0, while part 2 gives trainLimp 2 and mode 4. controlState starts
    // as stop; sendRun sets the real state when it sends.
    ST_BicycleParam param;
    param.controlState = E_CONTROL_STOP;
    param.trainLimp = quint8(part);
    param.trainMode = part == BothLimbs ? BciModeBothLimbs : 0;
    param.spasmProtect = 1;
    param.spasmLevel = 1;
    param.torqueLevel = 0;
    param.trainDirection = 1;
    param.trainSpeed = BciSpeed;
    param.trainResistance = 0;
    param.spasmDirection = 0;
    param.trainTime = BciTimeNotSent;
    return param;
}

} // namespace

// trainer and clock are used at once and must be non-null, while fes and game may be null and are
// checked before each use. All timers come from the given Clock and are children of this object.
MotionOwner::MotionOwner(TrainerLink *trainer, FesHubLink *fes, GameSocket *game, Clock *clock,
                         QObject *parent)
    : QObject(parent)
    , m_trainer(trainer)
    , m_fes(fes)
    , m_game(game)
    , m_clock(clock)
    , m_countdown(clock->createTimer(this))
    , m_silence(new RecordSilenceWatch(clock, this))
    , m_overSpeedRunOut(clock->createTimer(this))
    , m_bciTimer(clock->createTimer(this))
    , m_treatmentTimer(clock->createTimer(this))
{
    // Registered so queued signals and posted requests can carry these types across threads.
    MotionTypes::registerMetaTypes();
    qRegisterMetaType<ST_TrainReport>("ST_TrainReport");
    m_countdown->setInterval(CountdownMs);
    connect(m_countdown, &ClockTimer::timeout, this, &MotionOwner::slotCountdown);
    m_overSpeedRunOut->setSingleShot(true);
    m_overSpeedRunOut->setInterval(OverSpeedRunOutMs);
    connect(m_overSpeedRunOut, &ClockTimer::timeout, this, &MotionOwner::slotOverSpeedRunOut);
    // Single shot with no interval set here; doStartBci gives the movement's length on each start.
    m_bciTimer->setSingleShot(true);
    connect(m_bciTimer, &ClockTimer::timeout, this, &MotionOwner::slotBciTimer);
    m_treatmentTimer->setInterval(TreatmentMinuteMs);
    connect(m_treatmentTimer, &ClockTimer::timeout, this, &MotionOwner::slotTreatmentMinute);
    // The silence watch's verdict is passed straight on as signalTrainerSilent.
    connect(m_silence, &RecordSilenceWatch::signalSilenceChanged, this, &MotionOwner::signalTrainerSilent);
    // A default BCI record exists before any movement, so a runaway stop with no prepared training
    // still has a record to send.
    m_bciParam = bciParam(0);

    // Records are handled here first, on this thread, as they are decoded.
    connect(m_trainer, &TrainerLink::signalRealTimeRecord, this, &MotionOwner::slotRecord);
    connect(m_trainer, &TrainerLink::signalLinkChanged, this, &MotionOwner::slotTrainerLinkChanged);
    // The link states are read now, so the first published state is right even if no change signal
    // ever comes.
    m_state.trainerLinkUp = m_trainer->isLinkUp();
    if (m_fes) {
        connect(m_fes, &FesHubLink::signalLinkChanged, this, &MotionOwner::slotFesLinkChanged);
        m_state.fesLinkUp = m_fes->isLinkOpen();
    }
}

MotionOwner::~MotionOwner() = default;

// ---------------------------------------------------------------- requests

// Requests are carried out on the owner's thread in the order they were
// asked, never inside the caller: a page that asks from a handler of the
// owner's own signal does not run into the owner's record handling.
void MotionOwner::post(std::function<void()> request)
{
    // Queued invocation runs the lambda later, on this object's thread, after the events already
    // queued.
    QMetaObject::invokeMethod(this, std::move(request), Qt::QueuedConnection);
}

void MotionOwner::pageShown(MotionDriver driver, bool shown)
{
    post([this, driver, shown] {
        if (shown) {
            // Shows are counted per driver: a page shown twice needs two hides before it counts as
            // off screen, and qMax keeps the count from going below zero.
            ++m_shown[driver];
            if (driver == MotionDriver::PureFes)
                m_pureFesOffPage = false;
            return;
        }
        m_shown[driver] = qMax(0, m_shown.value(driver) - 1);
        if (isShown(driver))
            return;
        // A pure FES treatment kept off its page by keepPureFesOffPage goes on when that page is
        // left.
        if (driver == MotionDriver::PureFes && m_pureFesOffPage) {
            qCInfo(lcTraining) << "the pure FES page was left: its treatment goes on, as the therapist chose";
            return;
        }
        // Leaving the BCI page disarms it even when no movement runs.
        if (driver == MotionDriver::Bci)
            m_bciArmed = false;
        // Only the driver whose page was left is stopped; another active driver is untouched.
        if (m_state.active == driver) {
            qCInfo(lcTraining).noquote()
                << "the" << MotionTypes::driverName(driver) << "page was left: it stops";
            act(Situation::PageLeft, StopReason::PageLeft);
        }
    });
}

void MotionOwner::prepareTraining(const TrainingPlan &plan)
{
    post([this, plan] {
        // The running training is stopped before m_run.prepare replaces its plan, so endTraining
        // still reports the old run's figures.
        if (m_state.active == MotionDriver::Training) {
            qCWarning(lcTraining) << "a training set up while another runs: the running one stops first";
            act(Situation::OtherDriver, StopReason::OtherDriver);
        }
        m_run.prepare(plan);
        // Box forwarding stays off until doStartTraining reads fesCycling from the new plan.
        m_fesForwarding = false;
    });
}

void MotionOwner::startTraining()
{
    post([this] { doStartTraining(); });
}

void MotionOwner::pauseTraining()
{
    post([this] { doPauseTraining(); });
}

void MotionOwner::stopTraining(StopReason reason)
{
    post([this, reason] { doStopTraining(reason); });
}

void MotionOwner::setSpeed(int rpm)
{
    post([this, rpm] {
        // Stored in the run so later sent records carry it, then sent at once as a control
        // command.
        m_run.setSpeed(rpm);
        m_trainer->sendControlCommand(SUB_SPEED, rpm);
    });
}

void MotionOwner::setResistance(int level)
{
    post([this, level] {
        m_run.setResistance(level);
        m_trainer->sendControlCommand(SUB_RESISTANCE, level);
    });
}

void MotionOwner::toggleDirection()
{
    post([this] {
        // Any non-zero direction becomes 0 and 0 becomes 1. The command goes out before the run
        // stores the direction and the page is told.
        const quint8 direction = m_run.direction() != 0 ? 0 : 1;
        m_trainer->sendControlCommand(SUB_DIRECTION, direction);
        m_run.setDirection(direction);
        emit signalDirectionChanged(direction);
    });
}

void MotionOwner::resumeAfterSpasm()
{
    post([this] {
        // After the third spasm the training has stopped: nothing resumes.
        if (m_state.active != MotionDriver::Training || !m_run.spasmOutstanding()) {
            qCInfo(lcTraining) << "spasm prompt confirmed with no training to resume: nothing sent";
            return;
        }
        // The outstanding spasm is cleared first; the resume command then carries the run's
        // current direction.
        m_run.spasmResumed();
        m_trainer->sendControlCommand(SUB_SPASM_RESUME, m_run.direction());
    });
}

void MotionOwner::armBci(bool armed)
{
    post([this, armed] {
        // Disarming is always allowed; arming must pass mayStart, or the page is told the BCI was
        // cancelled.
        if (!armed) {
            m_bciArmed = false;
            return;
        }
        if (!mayStart(MotionDriver::Bci)) {
            emit signalBciCancelled(StopReason::Button);
            return;
        }
        m_bciArmed = true;
    });
}

void MotionOwner::startBci(int part, int seconds)
{
    post([this, part, seconds] { doStartBci(part, seconds); });
}

void MotionOwner::pauseBci()
{
    post([this] {
        // Disarmed even when no movement runs; nothing is sent unless a BCI movement is active and
        // not yet paused.
        m_bciArmed = false;
        if (m_state.active != MotionDriver::Bci || m_bciPaused)
            return;
        m_bciTimer->stop();
        m_bciPaused = true;
        sendRun(m_bciParam, E_CONTROL_PAUSE);
        m_state.paused = true;
        publishState();
    });
}

void MotionOwner::continueBci()
{
    post([this] {
        // Re-arms after mayStart passes, but only resumes if a BCI movement is active and paused.
        if (!mayStart(MotionDriver::Bci)) {
            emit signalBciCancelled(StopReason::Button);
            return;
        }
        m_bciArmed = true;
        if (m_state.active != MotionDriver::Bci || !m_bciPaused)
            return;
        // The movement runs its whole time again after a pause.
        m_bciPaused = false;
        m_bciTimer->start();
        sendRun(m_bciParam, E_CONTROL_CONTINUE);
        m_state.paused = false;
        publishState();
    });
}

void MotionOwner::stopBci()
{
    post([this] {
        // A no-op unless the BCI drives, so a stale stop cannot end another driver.
        if (m_state.active == MotionDriver::Bci)
            act(Situation::Stop, StopReason::Button);
    });
}

void MotionOwner::startPureFes(const QList<QPair<quint8, quint8>> &channels, int minutes)
{
    post([this, channels, minutes] { doStartPureFes(channels, minutes); });
}

void MotionOwner::stopPureFes()
{
    post([this] {
        if (m_state.active == MotionDriver::PureFes)
            act(Situation::Stop, StopReason::Button);
    });
}

void MotionOwner::keepPureFesOffPage()
{
    post([this] {
        // Only set while pure FES drives; endPureFes clears it, and so does showing the pure FES
        // page again.
        if (m_state.active == MotionDriver::PureFes)
            m_pureFesOffPage = true;
    });
}

void MotionOwner::moveHeight(int way)
{
    post([this, way] {
        // A height move is refused under emergency or while another driver drives; the command is
        // sent without making Lift the active driver.
        if (m_state.emergency) {
            refuse(MotionDriver::Lift, QStringLiteral("the emergency button is pressed"));
            return;
        }
        if (m_state.active != MotionDriver::None && m_state.active != MotionDriver::Lift) {
            refuse(MotionDriver::Lift,
                   QStringLiteral("the %1 drives").arg(MotionTypes::driverName(m_state.active)));
            return;
        }
        m_trainer->sendControlCommand(SUB_HEIGHT, way);
    });
}

void MotionOwner::boarding(int value)
{
    post([this, value] {
        // The end value is always sent, and it releases the Lift driver only if the lift holds it.
        if (value == BoardingEnd) {
            m_trainer->sendControlCommand(SUB_MACHINE_START, BoardingEnd);
            if (m_state.active == MotionDriver::Lift) {
                m_state.active = MotionDriver::None;
                publishState();
            }
            return;
        }
        if (!mayStart(MotionDriver::Lift))
            return;
        // Boarding means this console now drives, so the startup-motion watch ends.
        m_startupWatch = false;
        m_state.active = MotionDriver::Lift;
        m_trainer->sendControlCommand(SUB_MACHINE_START, value);
        publishState();
    });
}

void MotionOwner::shutDown(int flushMs)
{
    // Stops whatever drives under the Quit rule, switches the boxes off and flushes both links,
    // each for at most flushMs.
    auto stopEverything = [this, flushMs] {
        qCInfo(lcTraining).noquote() << "quit: every driver stops ("
                                     << MotionTypes::driverName(m_state.active) << "drives)";
        act(Situation::Quit, StopReason::Quit);
        m_bciArmed = false;
        if (m_fes && m_fes->isLinkOpen()) {
            m_fes->sendCloseDevice(1, 1);
            if (!m_fes->flush(flushMs))
                qCWarning(lcFes) << "FES link: the switch-off could not be written within" << flushMs << "ms";
        }
        if (m_trainer->flush(flushMs))
            qCInfo(lcComm) << "controller link: every command written out at quit";
    };
    // The caller blocks until the work has run on the owner's thread; a blocking queued call from
    // that same thread would deadlock, which the direct branch avoids.
    if (thread() == QThread::currentThread())
        stopEverything();
    else
        QMetaObject::invokeMethod(this, stopEverything, Qt::BlockingQueuedConnection);
}

void MotionOwner::setSilenceInterval(int ms)
{
    m_silence->setSilenceInterval(ms);
}

// ---------------------------------------------------------------- rules

void MotionOwner::publishState()
{
    emit signalStateChanged(m_state);
}

bool MotionOwner::refuse(MotionDriver driver, const QString &why)
{
    qCWarning(lcTraining).noquote() << "start of the" << MotionTypes::driverName(driver) << "refused:" << why;
    emit signalRefused(driver, why);
    // Always false, so mayStart can return a refusal in one line.
    return false;
}

// One driver at a time, only from its page on screen, never while the
// emergency button is pressed.
bool MotionOwner::mayStart(MotionDriver driver)
{
    // The emergency check comes first; Lift is the only driver exempt from the on-screen check.
    if (m_state.emergency)
        return refuse(driver, QStringLiteral("the emergency button is pressed"));
    if (driver != MotionDriver::Lift && !isShown(driver))
        return refuse(driver, QStringLiteral("its page is not on screen"));
    // If a pure FES treatment was kept off its page and the training page starts, the off-screen
    // pure FES is stopped with OtherDriver. A driver whose page is on screen, or any start of the
    // Lift, is refused instead.
    if (m_state.active != MotionDriver::None && m_state.active != driver) {
        // A page on screen takes over from one that is not.
        if (isShown(m_state.active) || driver == MotionDriver::Lift)
            return refuse(driver,
                          QStringLiteral("the %1 drives").arg(MotionTypes::driverName(m_state.active)));
        stopOtherDriver(driver);
    }
    return true;
}

void MotionOwner::stopOtherDriver(MotionDriver starting)
{
    qCWarning(lcTraining).noquote() << "the" << MotionTypes::driverName(m_state.active) << "stops: the"
                                    << MotionTypes::driverName(starting) << "starts";
    act(Situation::OtherDriver, StopReason::OtherDriver);
}

void MotionOwner::act(Situation situation, StopReason reason)
{
    // The driver is captured before apply may set the active driver to None.
    const MotionDriver driver = m_state.active;
    apply(MotionRule::decide(situation, driver), driver, reason);
}

void MotionOwner::apply(const MotionRule::Actions &actions, MotionDriver driver, StopReason reason)
{
    // Order: the motor stops first, then the boxes, then the driver's own ending, the release, and
    // the therapist's notice. The state is published every time.
    if (actions.stopMotor)
        sendMotorStop(driver);
    if (actions.switchOffBoxes)
        switchOffBoxes(driver, reason == StopReason::Emergency || reason == StopReason::Quit);
    if (actions.endTraining && driver == MotionDriver::Training)
        endTraining(reason);
    if (driver == MotionDriver::Bci && actions.release)
        endBci();
    if (actions.cancelBci) {
        m_bciArmed = false;
        emit signalBciCancelled(reason);
    }
    if (driver == MotionDriver::PureFes && actions.release)
        endPureFes(reason);
    // Release clears the active driver and pause, and the silence watch then stops watching.
    if (actions.release) {
        m_state.active = MotionDriver::None;
        m_state.paused = false;
        updateSilenceWatch();
    }
    if (actions.tellTherapist)
        emit signalDriverStopped(driver, reason);
    publishState();
}

// ---------------------------------------------------------------- the devices

void MotionOwner::sendRun(ST_BicycleParam param, quint8 controlState)
{
    // param is a copy, so the change to controlState stays on it; for Training, sendMotorStop also
    // sets m_run's record itself.
    param.controlState = controlState;
    m_trainer->sendBicycleParam(param);
}

void MotionOwner::sendMotorStop(MotionDriver driver)
{
    switch (driver) {
    case MotionDriver::Training:
        m_run.param().controlState = E_CONTROL_STOP;
        sendRun(m_run.param(), E_CONTROL_STOP);
        break;
    case MotionDriver::Bci: sendRun(m_bciParam, E_CONTROL_STOP); break;
    case MotionDriver::Lift: m_trainer->sendControlCommand(SUB_MACHINE_START, BoardingEnd); break;
    case MotionDriver::None:
    case MotionDriver::PureFes:
        // Nothing of ours drives the motor, yet it must stop (a runaway).
        sendRun(m_run.isPrepared() ? m_run.param() : m_bciParam, E_CONTROL_STOP);
        break;
    }
}

void MotionOwner::switchOffBoxes(MotionDriver driver, bool everything)
{
    // Forwarding is cleared first, even when there is no FES link.
    m_fesForwarding = false;
    if (!m_fes)
        return;
    if (driver == MotionDriver::PureFes) {
        for (const QPair<quint8, quint8> &channel : qAsConst(m_fesChannels))
            m_fes->sendOutputSwitch(channel.first, channel.second, false);
    }
    if (everything || driver == MotionDriver::Training)
        m_fes->switchOffChannels(false);
}

// ---------------------------------------------------------------- records

void MotionOwner::slotRecord(const RealTimeRecord &record)
{
    // Every record feeds the silence watch, including records that arrive during an emergency.
    m_silence->recordArrived();
    // Only frames at least IdleFrameSize long carry the emergency flag; shorter frames leave the
    // emergency state unchanged.
    if (record.frameSize >= RealTimeRecord::IdleFrameSize)
        watchEmergency(record.emergency == 1);
    // While the button is pressed, no training data, over-speed or startup-motion watch is
    // handled.
    if (m_state.emergency)
        return;
    // Training data is used only while the training runs, not while it is paused, and only from
    // full training frames.
    if (m_state.active == MotionDriver::Training && m_run.isRunning() &&
        record.frameSize >= RealTimeRecord::TrainingFrameSize)
        trainingRecord(record);
    watchOverSpeed(record);
    watchStartupMotion(record);
}

void MotionOwner::watchEmergency(bool pressed)
{
    // Only a change of the button acts; a release restarts nothing.
    if (pressed == m_state.emergency)
        return;
    m_state.emergency = pressed;
    if (!pressed) {
        qCInfo(lcTraining)
            << "emergency button released: a driver starts again only when the therapist starts it";
        publishState();
        return;
    }
    qCWarning(lcTraining).noquote() << "emergency button pressed: the"
                                    << MotionTypes::driverName(m_state.active)
                                    << "stops and every box is switched off";
    // The over-speed prompt and its run-out are withdrawn first, so the run-out cannot issue a
    // second stop after the emergency one.
    suspendOverSpeed();
    m_bciArmed = false;
    act(Situation::EmergencyPressed, StopReason::Emergency);
}

void MotionOwner::trainingRecord(const RealTimeRecord &record)
{
    // m_sampledRecords counts every training record, and only those past the first
    // UnsampledRecords are marked as report samples.
    const bool sample = ++m_sampledRecords > UnsampledRecords;
    const std::optional<SpasmRule::Spasm> spasm = m_run.onRecord(record, sample);
    // The game gets the record before spasm handling, so it also sees the spasm's record; the
    // boxes do not when a spasm stops the training.
    forwardToGame(m_run.effective(record));
    if (spasm) {
        qCWarning(lcTraining) << "spasm" << spasm->count << "of the training";
        emit signalSpasm(spasm->count, spasm->resumeDirection, spasm->stopsTraining);
        if (spasm->stopsTraining) {
            // The third spasm stops the training at once and returns before any stimulation is
            // forwarded.
            doStopTraining(StopReason::ThirdSpasm);
            return;
        }
    }
    forwardToBoxes(record);
}

void MotionOwner::forwardToGame(const RealTimeRecord &record)
{
    if (!m_game)
        return;
    ST_GameData data =
        GameDataLink::makeGameData(record, m_run.param().trainLimp, true, m_run.plan().patientID);
    data.MsgID = 1;
    m_game->send(GameDataLink::dataMessage(data, m_run.plan().gameID));
}

// In FES cycling every record goes on to each box with a configured muscle,
// which stimulates by the crank angles and speeds it carries.
void MotionOwner::forwardToBoxes(const RealTimeRecord &record)
{
    if (!m_fesForwarding || !m_fes)
        return;
    const ST_FesRealtimeData data = FesFrames::realtimeDataOf(record);
    // Boxes are numbered from 1 to BoxCount, and only those with an open muscle get the data.
    for (uint8_t box = 1; box <= FesBoxRegistry::BoxCount; ++box) {
        if (m_fes->isMuscleOpen(box))
            m_fes->sendRealtimeData(box, data);
    }
}

void MotionOwner::watchOverSpeed(const RealTimeRecord &record)
{
    if (!record.carriesSpeeds())
        return;
    // The watch decides from the fastest speed and whether the prompt is up. ShowPrompt starts the
    // run-out, and DismissPrompt acts only when a prompt is shown.
    switch (m_overSpeed.onRecord(record.fastestSpeed(), m_overSpeedShown)) {
    case OverSpeedWatch::Action::ShowPrompt:
        qCWarning(lcTraining) << "over-speed: the motor stops in" << OverSpeedRunOutMs
                              << "ms unless the speed falls";
        m_overSpeedShown = true;
        m_overSpeedRunOut->start();
        emit signalOverSpeedPrompt(true);
        break;
    case OverSpeedWatch::Action::DismissPrompt:
        if (m_overSpeedShown) {
            m_overSpeedShown = false;
            m_overSpeedRunOut->stop();
            emit signalOverSpeedPrompt(false);
        }
        break;
    case OverSpeedWatch::Action::None: break;
    }
}

void MotionOwner::suspendOverSpeed()
{
    // The watch is cleared so the next speed record is judged afresh.
    m_overSpeed.clear();
    m_overSpeedRunOut->stop();
    if (m_overSpeedShown) {
        m_overSpeedShown = false;
        emit signalOverSpeedPrompt(false);
    }
}

void MotionOwner::slotOverSpeedRunOut()
{
    m_overSpeedShown = false;
    // The driver is captured before act may release it, so the page learns which driver the
    // run-out stopped.
    const MotionDriver driver = m_state.active;
    qCWarning(lcTraining).noquote() << "over-speed countdown ran out: the motor is stopped ("
                                    << MotionTypes::driverName(driver) << "drives)";
    act(Situation::OverSpeedRunOut, StopReason::OverSpeed);
    emit signalOverSpeedRunOut(driver);
}

// A console that crashed may have left the trainer moving; nothing of this
// one drives it yet, so it is stopped and the therapist told.
void MotionOwner::watchStartupMotion(const RealTimeRecord &record)
{
    if (!m_startupWatch || !record.carriesSpeeds())
        return;
    if (m_firstRecordMs < 0)
        m_firstRecordMs = m_clock->nowMs();
    // The watch ends for good once anything drives or StartupWatchMs has passed since the first
    // speed record.
    if (m_state.active != MotionDriver::None || m_clock->nowMs() - m_firstRecordMs > StartupWatchMs) {
        m_startupWatch = false;
        return;
    }
    // Motion must last StartupMotionMs without a break, because a zero speed restarts the wait.
    if (record.fastestSpeed() == 0) {
        m_movingSinceMs = -1;
        return;
    }
    if (m_movingSinceMs < 0)
        m_movingSinceMs = m_clock->nowMs();
    if (m_clock->nowMs() - m_movingSinceMs < StartupMotionMs)
        return;
    // One-shot: the watch is switched off before the stop is sent.
    m_startupWatch = false;
    qCWarning(lcTraining) << "the trainer moves at" << record.fastestSpeed()
                          << "r/min with nothing of this console driving it: it is sent a stop";
    sendMotorStop(MotionDriver::None);
    m_motionAtStartup = true;
    emit signalMotionAtStartup();
}

void MotionOwner::slotTrainerLinkChanged(bool up)
{
    m_state.trainerLinkUp = up;
    // A lost link acts only while a driver drives; otherwise the new link state is just published.
    if (!up && m_state.active != MotionDriver::None) {
        qCWarning(lcTraining).noquote()
            << "controller link lost while the" << MotionTypes::driverName(m_state.active) << "drives";
        act(Situation::TrainerLinkLost, StopReason::LinkLost);
        return;
    }
    publishState();
}

void MotionOwner::slotFesLinkChanged(bool open)
{
    m_state.fesLinkUp = open;
    // A lost FES link acts while pure FES drives or a training forwards records to the boxes.
    if (!open && (m_state.active == MotionDriver::PureFes || m_fesForwarding)) {
        qCWarning(lcFes).noquote() << "FES link lost while the" << MotionTypes::driverName(m_state.active)
                                   << "stimulates";
        act(Situation::FesLinkLost, StopReason::LinkLost);
        return;
    }
    publishState();
}

// ---------------------------------------------------------------- training

void MotionOwner::doStartTraining()
{
    // A start with no prepared plan is ignored silently; a refusal by mayStart has already been
    // reported.
    if (!m_run.isPrepared())
        return;
    if (!mayStart(MotionDriver::Training))
        return;
    m_startupWatch = false;
    // A start ends the startup watch and clears any over-speed prompt left from before.
    m_overSpeed.clear();
    if (m_overSpeedShown) {
        m_overSpeedShown = false;
        m_overSpeedRunOut->stop();
        emit signalOverSpeedPrompt(false);
    }
    // Read before start() leaves the pause, so the trainer gets CONTINUE after a pause and START
    // otherwise.
    const bool resuming = m_run.isPaused();
    m_run.start();
    m_state.active = MotionDriver::Training;
    m_state.paused = false;
    // Records reach the boxes only in FES-cycling plans.
    m_fesForwarding = m_run.plan().fesCycling;
    qCDebug(lcTraining).noquote() << QStringLiteral("部位：") << m_run.param().trainLimp;
    m_run.param().controlState = resuming ? E_CONTROL_CONTINUE : E_CONTROL_START;
    sendRun(m_run.param(), m_run.param().controlState);
    m_countdown->start();
    updateSilenceWatch();
    publishState();
}

void MotionOwner::doPauseTraining()
{
    // Only a running training pauses; the boxes are not fed until the next start turns forwarding
    // on again.
    if (m_state.active != MotionDriver::Training || !m_run.isRunning())
        return;
    m_run.pause();
    m_countdown->stop();
    m_fesForwarding = false;
    m_run.param().controlState = E_CONTROL_PAUSE;
    sendRun(m_run.param(), E_CONTROL_PAUSE);
    m_state.paused = true;
    updateSilenceWatch();
    publishState();
}

void MotionOwner::doStopTraining(StopReason reason)
{
    // An active training stops through the rule, which ends it and tells the page.
    if (m_state.active == MotionDriver::Training) {
        act(Situation::Stop, reason);
        return;
    }
    // Not started (the back button before the first start): the trainer is
    // told to stop all the same.
    if (m_run.isPrepared() && reason == StopReason::Back)
        sendRun(m_run.param(), E_CONTROL_STOP);
}

void MotionOwner::endTraining(StopReason reason)
{
    // The countdown and forwarding stop before the run ends, so no tick or stimulation follows the
    // figures sent.
    m_countdown->stop();
    m_fesForwarding = false;
    m_run.stop();
    qCInfo(lcTraining).noquote() << "training stopped:" << MotionTypes::reasonName(reason);
    emit signalTrainingStopped(reason, m_run.figures());
}

void MotionOwner::slotCountdown()
{
    // A countdown tick with no running training stops the timer.
    if (m_state.active != MotionDriver::Training || !m_run.isRunning()) {
        m_countdown->stop();
        return;
    }
    const TrainingSession::Tick tick = m_run.tick();
    // An expired tick sends nothing, while a finished tick is shown first and then stops the
    // training with Countdown.
    if (tick == TrainingSession::Tick::Expired) {
        m_countdown->stop();
        return;
    }
    // One line a second for the whole training: with the real-time traffic's
    // lines, off unless the logging rules switch them on.
    qCDebug(lcRealtime).noquote() << QStringLiteral("计时：") << m_run.session().trainSeconds();
    emit signalTrainingTick(m_run.session().remainSeconds(), m_run.session().trainSeconds());
    if (tick == TrainingSession::Tick::Finished)
        doStopTraining(StopReason::Countdown);
}

void MotionOwner::updateSilenceWatch()
{
    // The watch runs only for an active training with time left, so a training past its time is
    // never reported silent.
    const bool watching =
        m_state.active == MotionDriver::Training && m_run.isActive() && m_run.session().remainSeconds() > 0;
    m_silence->setWatching(watching);
}

// ---------------------------------------------------------------- BCI

void MotionOwner::doStartBci(int part, int seconds)
{
    // Unarmed starts are refused without a cancel; a start mayStart refuses also disarms and tells
    // the page it was cancelled.
    if (!m_bciArmed) {
        refuse(MotionDriver::Bci,
               QStringLiteral("the scene's training is not running (not started, or paused)"));
        return;
    }
    if (!mayStart(MotionDriver::Bci)) {
        m_bciArmed = false;
        emit signalBciCancelled(StopReason::Button);
        return;
    }
    m_startupWatch = false;
    qCDebug(lcBci) << "33333333333333333333";
    // A movement still running is stopped before the next one starts.
    if (m_state.active == MotionDriver::Bci && !m_bciPaused)
        sendRun(m_bciParam, E_CONTROL_STOP);
    m_bciParam = bciParam(part);
    m_bciPaused = false;
    // The length is given in seconds: 5 seconds starts the timer with 5000 ms.
    m_bciTimer->start(seconds * 1000);
    m_state.active = MotionDriver::Bci;
    m_state.paused = false;
    sendRun(m_bciParam, E_CONTROL_START);
    publishState();
}

void MotionOwner::endBci()
{
    // The arming is left as it is; only the movement's timer and pause end.
    m_bciTimer->stop();
    m_bciPaused = false;
}

void MotionOwner::slotBciTimer()
{
    // A timer that fires after the BCI lost the motor does nothing.
    if (m_state.active != MotionDriver::Bci)
        return;
    act(Situation::Stop, StopReason::Countdown);
    // Sent after the rule has already stopped and released the movement.
    emit signalBciMovementEnded();
}

// ---------------------------------------------------------------- pure FES

void MotionOwner::doStartPureFes(const QList<QPair<quint8, quint8>> &channels, int minutes)
{
    // With no FES link object, or a refused start, the page is told the treatment stopped.
    if (!m_fes || !mayStart(MotionDriver::PureFes)) {
        emit signalPureFesStopped(StopReason::Button);
        return;
    }
    m_fesChannels = channels;
    m_treatmentMinutes = minutes;
    m_state.active = MotionDriver::PureFes;
    m_state.paused = false;
    // Each (box, channel) pair is switched on, and the first tick shows the full minutes.
    for (const QPair<quint8, quint8> &channel : channels)
        m_fes->sendOutputSwitch(channel.first, channel.second, true);
    m_treatmentTimer->start();
    publishState();
    emit signalPureFesTick(m_treatmentMinutes);
}

void MotionOwner::endPureFes(StopReason reason)
{
    m_treatmentTimer->stop();
    // The channels are cleared only after switchOffBoxes has used them, because apply switches the
    // boxes off before it calls endPureFes.
    m_fesChannels.clear();
    m_pureFesOffPage = false;
    emit signalPureFesStopped(reason);
}

void MotionOwner::slotTreatmentMinute()
{
    if (m_state.active != MotionDriver::PureFes) {
        m_treatmentTimer->stop();
        return;
    }
    // One minute is taken per TreatmentMinuteMs. With 2 minutes, the ticks show 1 and then 0, and
    // 0 stops the treatment with Countdown.
    --m_treatmentMinutes;
    emit signalPureFesTick(m_treatmentMinutes);
    if (m_treatmentMinutes <= 0)
        act(Situation::Stop, StopReason::Countdown);
}
