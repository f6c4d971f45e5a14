#ifndef GAMEDISPLAYPAGE_H
#define GAMEDISPLAYPAGE_H

#include "comm/realtimerecord.h"
#include "data/datarecords.h"
#include "training/motiontypes.h"
#include "training/trainingsession.h"
#include "training/trainingtypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QWidget>

#include <cstdint>

namespace Ui {
class GameDisplayPage;
}

class QButtonGroup;
class QLabel;
class QPropertyAnimation;
class QTimer;
class Devices;
class EmergencyStopDialog;
class GameDataLink;
class MotionOwner;
class QuitBySpeedDialog;
class RunPageReadouts;
class SetpointStepper;
class QuitGameDialog;
class SoundDialog;
class SpasmTipsDialog;
class TrainReport;
class TrainReportThreeTwo;
class TrainReportTwoThree;
class TrainReportTwoTwo;
struct ST_GameData;

// The page patients train on. It lies over the embedded game window: the game
// shows through, two side panels with readouts and controls slide in and out.
// It shows and asks: start, pause, stop, speed, resistance and direction are
// asked of the owner of motion (MotionOwner), which drives the trainer, runs
// the countdown, counts the spasms and the report's samples, and sends every
// record on to the game and the FES boxes on the device thread. The page shows
// the live readouts, the remaining time, the safety dialogs (emergency stop,
// spasm, over-speed) and the report, and tells the game to start, pause and
// stop. A prompt or report raised by the owner is opened from the event loop,
// so the trainer keeps being read while it is open.
class GameDisplayPage : public QWidget
{
    Q_OBJECT
public:
    explicit GameDisplayPage(QWidget *parent = nullptr);
    // Over the console's device side (the process-wide one without it).
    explicit GameDisplayPage(Devices *devices, QWidget *parent = nullptr);
    ~GameDisplayPage() override;

    // State read by the main window and by tests.
    quint8 runState() const { return m_runState; }
    quint8 trainingFlag() const { return m_trainingFlag; }
    const ST_BicycleParam &bicycleParam() const { return m_bicycleParam; }
    const ST_TrainReport &trainReport() const { return m_trainReport; }
    int remainSeconds() const { return m_remainSeconds; }
    bool panelsShown() const { return m_panelsShown; }
    // A training runs (not paused): the owner counts its seconds down.
    bool isCountingDown() const { return m_runState == E_RUN_RUNNING; }
    GameDataLink *gameLink() const { return m_gameLink; }
    QuitBySpeedDialog *overSpeedDialog() const { return m_quitBySpeedDialog; }
    MotionOwner *owner() const { return m_owner; }
    // What the owner of motion last told.
    const MotionState &motionState() const { return m_motion; }

    // How long the trainer may send no record, while a training runs or is
    // paused, before the page shows it silent (RecordSilenceWatch's default
    // unless a test sets it).
    void setRecordSilenceInterval(int ms);
    bool trainerSilent() const;

    // How often the live readouts show the latest record's values
    // (ReadoutRefresh's default, ten times a second, unless a test sets it).
    void setReadoutRefreshInterval(int ms);

signals:
    void signalGameStateChanged(int8_t state);

public slots:
    void slotSetBicycleParam(ST_BicycleParam param);
    void slotSetChannelBData(int *data, int size);
    void slotSetChannelAData(int *data, int size);
    // One real-time record from the controller (decoded by the device link).
    void slotReceiveData(const RealTimeRecord &record);
    void slotVersionReceived(const QString &version);
    // Every fourth heartbeat: whether the controller answered.
    void slotAliveVerdict(bool connected);
    void slotBackClicked();
    void open_Btn_clicked();
    void close_Btn_clicked();
    // The console is going: a running game is told to stop (the owner of
    // motion stops the trainer). Nothing is asked, no report.
    void slotAboutToQuit();

private slots:
    void on_start_Btn_clicked();
    void on_pause_Btn_clicked();
    void on_stop_Btn_clicked();
    void on_upSpeedMinus_Btn_clicked();
    void on_upSpeedPlus_Btn_clicked();
    void on_upForceMinus_Btn_clicked();
    void on_upForcePlus_Btn_clicked();
    void on_forward_Btn_clicked();
    void on_backward_Btn_clicked();
    void on_sound_Button_clicked();
    void on_upSpeedMinus_Btn_pressed();
    void on_upSpeedMinus_Btn_released();
    void on_upSpeedPlus_Btn_pressed();
    void on_upSpeedPlus_Btn_released();
    void on_upForceMinus_Btn_pressed();
    void on_upForceMinus_Btn_released();
    void on_upForcePlus_Btn_pressed();
    void on_upForcePlus_Btn_released();
    void slotRecordSilenceChanged(bool silent);
    // The game ended without being asked to stop.
    void slotGameEndedUnasked();
    void slotGameVanished();
    // What the owner of motion tells.
    void slotMotionState(const MotionState &state);
    void slotRefused(MotionDriver driver, const QString &why);
    void slotTrainingTick(int remainSeconds, int trainSeconds);
    void slotTrainingStopped(StopReason reason, const ST_TrainReport &figures);
    void slotSpasm(int count, quint8 resumeDirection, bool stopsTraining);
    void slotDirectionChanged(quint8 direction);
    void slotOverSpeedPrompt(bool shown);
    void slotOverSpeedRunOut(MotionDriver stopped);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Construction.
    void createAnimations();
    void createSetpoints();
    void createReadouts();
    void connectSources(Devices *devices);
    void connectOwner();
    // Set-up from the training record.
    void showTrainMode(int mode);
    void setControlsByMode(int mode);
    void setTrainPart(int part);
    void fitLeftPanel();
    void showRemainTime(int seconds);
    void showProgress(int trainedSeconds);
    void showSpasmCount(int count);
    void fillReportPatient();
    static void fillPatient(ST_TrainReport &report);
    TrainingPlan planOf(const ST_BicycleParam &param) const;
    // Controls.
    void showDirection(quint8 direction);
    void setIdleButtons();
    void setRunningButtons();
    void playPrompt(const char *baseName);
    void showReport(bool byPartAndMode);
    void postReportAfterRelease();
    static int trainEndOf(StopReason reason);
    // What the page does when its training has stopped.
    void showStopped(StopReason reason);
    void showFullStop();
    void showTimeUp();
    void updatePrescription();
    void postSpasmPrompt(int count);
    void runSpasmPrompt(int count);
    bool spasmPromptOpen() const;
    void closeSpasmPrompt();
    void updateLinkPicture(bool connected);
    void applyLanguagePictures();
    // Real-time data.
    void handleTrainingData(RealTimeRecord record);
    void handleEmergency(const RealTimeRecord &record, bool training);
    // A game that ends without being asked to stop.
    void connectGameEnd();
    void actOnGameEnd(bool vanished);
    // A training runs or is paused.
    bool trainerDriven() const;

    static int labelNumber(const QLabel *label);

    Ui::GameDisplayPage *ui;
    MotionOwner *m_owner = nullptr;
    MotionState m_motion;
    ST_BicycleParam m_bicycleParam;
    ST_TrainReport m_trainReport;
    quint8 m_trainPart = 0;
    quint8 m_direction = 1;
    // The direction the therapist chose (set-up or the direction buttons); a
    // spasm's reversal does not change it.
    quint8 m_setDirection = 1;
    quint8 m_runState = E_RUN_STOPPED;
    quint8 m_trainingFlag = 0;
    int m_remainSeconds = 0;
    // The owner was told this page is on screen.
    bool m_toldShown = false;
    // The last start tapped resumed a pause (for a start the owner refuses).
    bool m_startWasResume = false;
    // A spasm prompt was posted and has not shown yet.
    bool m_spasmPromptPending = false;
    // The third spasm's prompt is up: the stop shows once it is answered.
    bool m_stopAfterSpasmPrompt = false;
    // A training the emergency button stopped: its report opens on the release.
    bool m_reportAfterRelease = false;
    bool m_panelsShown = true;
    SetpointStepper *m_speed = nullptr;
    SetpointStepper *m_resistance = nullptr;

    QPropertyAnimation *m_leftAnimation = nullptr;
    QPropertyAnimation *m_rightAnimation = nullptr;
    QButtonGroup *m_directionGroup = nullptr;
    QList<QLabel *> m_fesLabels;
    GameDataLink *m_gameLink = nullptr;
    RunPageReadouts *m_readouts = nullptr;

    SpasmTipsDialog *m_spasmDialog = nullptr;
    EmergencyStopDialog *m_emergencyDialog = nullptr;
    QuitGameDialog *m_quitGameDialog = nullptr;
    QuitBySpeedDialog *m_quitBySpeedDialog = nullptr;
    SoundDialog *m_soundDialog = nullptr;
    TrainReport *m_trainReportDialog = nullptr;
    TrainReportTwoTwo *m_reportTwoTwo = nullptr;
    TrainReportTwoThree *m_reportTwoThree = nullptr;
    TrainReportThreeTwo *m_reportThreeTwo = nullptr;
};

#endif // GAMEDISPLAYPAGE_H
