#ifndef MOTIONOWNER_H
#define MOTIONOWNER_H

#include "comm/realtimerecord.h"
#include "data/datarecords.h"
#include "training/motionrule.h"
#include "training/motiontypes.h"
#include "training/overspeedwatch.h"
#include "training/trainingrun.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>

class Clock;
class ClockTimer;
class FesHubLink;
class GameSocket;
class RecordSilenceWatch;
class TrainerLink;

// The one owner of the trainer's motor and of the FES boxes. Every start,
// pause, continue and stop of the trainer and every switch-on of a box goes
// through it, naming its driver (training, BCI, pure FES, lift); one driver
// at a time, and a start from a driver whose page is not on screen is
// refused. It alone decides (MotionRule) what an emergency, a stop, a page
// left, a quit, a lost link and an over-speed do to whatever drives.
//
// It lives on the device thread beside the trainer's and the hub's links and
// acts within the handling of the record that tells it: an emergency switches
// the boxes off, cancels a BCI movement and holds every start until the button
// is released; the third spasm and the end of the time stop the trainer and
// the boxes at once. It also carries what must not wait for the GUI thread:
// the training's countdown and report samples, the records to the game and
// to the boxes, the over-speed countdown and the trainer's silence watch.
//
// The pages ask through the request functions (from any thread; carried out
// in the order asked) and hear back through signals, which every page
// connects queued.
class MotionOwner : public QObject
{
    Q_OBJECT
public:
    static constexpr int CountdownMs = 1000;
    // The over-speed prompt counts 5 .. 0 and closes six seconds after it opened.
    static constexpr int OverSpeedRunOutMs = 6000;
    static constexpr int TreatmentMinuteMs = 60000;
    // The first records after start-up tell whether the trainer still moves
    // from an earlier console (one that crashed): moving all along for
    // StartupMotionMs (not coasting to rest) within StartupWatchMs.
    static constexpr int StartupWatchMs = 15000;
    static constexpr int StartupMotionMs = 3000;
    // The records the training samples leave out after the program started.
    static constexpr int UnsampledRecords = 20;

    MotionOwner(TrainerLink *trainer, FesHubLink *fes, GameSocket *game, Clock *clock,
                QObject *parent = nullptr);
    ~MotionOwner() override;

    // ---- requests (any thread)

    // A driving page came on screen or went; leaving one stops its driver.
    void pageShown(MotionDriver driver, bool shown);

    // The run page's training: handed over when the page is set up, started
    // (and resumed) by its start button.
    void prepareTraining(const TrainingPlan &plan);
    void startTraining();
    void pauseTraining();
    void stopTraining(StopReason reason);
    void setSpeed(int rpm);
    void setResistance(int level);
    void toggleDirection();
    // The spasm prompt was confirmed: the controller resumes (not after the third).
    void resumeAfterSpasm();

    // The BCI scene: armed while the therapist has its training running
    // (not paused); a recognised target starts a movement only then.
    void armBci(bool armed);
    void startBci(int part, int seconds);
    void pauseBci();
    void continueBci();
    void stopBci();

    // The FES page's treatment: these channels (box, channel) on for so many minutes.
    void startPureFes(const QList<QPair<quint8, quint8>> &channels, int minutes);
    void stopPureFes();
    // The therapist leaves the FES page and keeps the treatment running: it
    // goes on off the page (until the page is shown again).
    void keepPureFesOffPage();

    // Crank height (1 up, 2 down) and one-click boarding (1 lower, 2 upper, 0 end).
    void moveHeight(int way);
    void boarding(int value);

    // The console ends: every driver stopped, the boxes switched off and all
    // of it written out (at most flushMs) before this returns. Blocks the
    // caller until done.
    void shutDown(int flushMs);

    // Whether the trainer was found moving at start-up and nobody was told
    // yet; true once (from any thread).
    bool takeMotionAtStartup() { return m_motionAtStartup.exchange(false); }

    // For tests on the owner's thread.
    MotionState state() const { return m_state; }
    const TrainingRun &training() const { return m_run; }
    bool isBciArmed() const { return m_bciArmed; }
    void setSilenceInterval(int ms);

signals:
    void signalStateChanged(MotionState state);
    // A start asked for was refused; why, for the log and the page.
    void signalRefused(MotionDriver driver, QString why);
    // The training's countdown: seconds left and counted.
    void signalTrainingTick(int remainSeconds, int trainSeconds);
    // The training stopped (not paused): its figures so far.
    void signalTrainingStopped(StopReason reason, ST_TrainReport figures);
    // A spasm of the training: its count, the direction the controller
    // resumes in, and whether it stopped the training (the third).
    void signalSpasm(int count, quint8 resumeDirection, bool stopsTraining);
    // The training's direction changed (the direction buttons).
    void signalDirectionChanged(quint8 direction);
    void signalOverSpeedPrompt(bool shown);
    // The over-speed countdown ran out: the motor was stopped (the driver it stopped).
    void signalOverSpeedRunOut(MotionDriver stopped);
    // The BCI scene's movement and stimulation ended without the scene asking.
    void signalBciCancelled(StopReason reason);
    // A BCI movement ran its time.
    void signalBciMovementEnded();
    void signalPureFesTick(int remainingMinutes);
    void signalPureFesStopped(StopReason reason);
    // A driver was stopped by something the therapist did not ask for (a lost
    // link, an over-speed without a training).
    void signalDriverStopped(MotionDriver driver, StopReason reason);
    // No record from the trainer for a while during a training (or records again).
    void signalTrainerSilent(bool silent);
    // The trainer moved at start-up with nothing driving it: it was sent a stop.
    void signalMotionAtStartup();

private slots:
    void slotRecord(const RealTimeRecord &record);
    void slotTrainerLinkChanged(bool up);
    void slotFesLinkChanged(bool open);
    void slotCountdown();
    void slotOverSpeedRunOut();
    void slotBciTimer();
    void slotTreatmentMinute();

private:
    void post(std::function<void()> request);
    void publishState();
    bool refuse(MotionDriver driver, const QString &why);
    bool mayStart(MotionDriver driver);
    bool isShown(MotionDriver driver) const { return m_shown.value(driver) > 0; }
    void stopOtherDriver(MotionDriver starting);
    void act(MotionRule::Situation situation, StopReason reason);
    void apply(const MotionRule::Actions &actions, MotionDriver driver, StopReason reason);

    // The trainer.
    void sendRun(ST_BicycleParam param, quint8 controlState);
    void sendMotorStop(MotionDriver driver);
    // The boxes: everything true switches off every channel of the boxes
    // in use, not only what the driver switched on.
    void switchOffBoxes(MotionDriver driver, bool everything);

    // Records.
    void watchEmergency(bool pressed);
    void trainingRecord(const RealTimeRecord &record);
    void forwardToGame(const RealTimeRecord &record);
    void forwardToBoxes(const RealTimeRecord &record);
    void watchOverSpeed(const RealTimeRecord &record);
    void suspendOverSpeed();
    void watchStartupMotion(const RealTimeRecord &record);

    // Drivers.
    void doStartTraining();
    void doPauseTraining();
    void doStopTraining(StopReason reason);
    void endTraining(StopReason reason);
    void doStartBci(int part, int seconds);
    void endBci();
    void doStartPureFes(const QList<QPair<quint8, quint8>> &channels, int minutes);
    void endPureFes(StopReason reason);
    void updateSilenceWatch();

    TrainerLink *m_trainer;
    FesHubLink *m_fes;
    GameSocket *m_game;
    Clock *m_clock;
    MotionState m_state;
    // How many of each driver's pages are on screen.
    QHash<MotionDriver, int> m_shown;

    // The training.
    TrainingRun m_run;
    ClockTimer *m_countdown;
    bool m_fesForwarding = false;
    int m_sampledRecords = 0;
    RecordSilenceWatch *m_silence;

    // Over-speed.
    OverSpeedWatch m_overSpeed;
    ClockTimer *m_overSpeedRunOut;
    bool m_overSpeedShown = false;

    // BCI.
    bool m_bciArmed = false;
    bool m_bciPaused = false;
    ST_BicycleParam m_bciParam;
    ClockTimer *m_bciTimer;

    // Pure FES.
    QList<QPair<quint8, quint8>> m_fesChannels;
    int m_treatmentMinutes = 0;
    // The treatment was kept running when its page was left.
    bool m_pureFesOffPage = false;
    ClockTimer *m_treatmentTimer;

    // Start-up: records before the watch ended, and when the first came.
    bool m_startupWatch = true;
    qint64 m_firstRecordMs = -1;
    qint64 m_movingSinceMs = -1;
    std::atomic<bool> m_motionAtStartup{false};
};

#endif // MOTIONOWNER_H
