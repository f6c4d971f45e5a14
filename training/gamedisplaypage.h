#ifndef GAMEDISPLAYPAGE_H
#define GAMEDISPLAYPAGE_H

#include "comm/heartbeatcheck.h"
#include "comm/realtimerecord.h"
#include "data/datarecords.h"
#include "training/spasmrule.h"
#include "training/trainingsamples.h"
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
class EmergencyStopDialog;
class GameDataLink;
class QuitBySpeedDialog;
class ReadoutRefresh;
class RecordSilenceWatch;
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
// It drives the trainer (start, pause, stop, live speed, resistance and
// direction), times the training, acts on the controller's real-time data and
// safety events (emergency stop, spasm, over-speed), keeps the game informed and
// fills the training report. The rules that decide (run state and time
// accounting, emergency, spasm, over-speed, link check) are small classes of
// their own; the page shows and asks. A prompt or report raised by a record is
// opened after the record's handling has returned, so the controller keeps
// being read while it is open.
class GameDisplayPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HeartIntervalMs = 1000;
    static constexpr int CountDownIntervalMs = 1000;

    explicit GameDisplayPage(QWidget *parent = nullptr);
    ~GameDisplayPage() override;

    // The heartbeat's and the countdown's clocks (the constants above unless a
    // test sets them); the behaviour they drive stays the same.
    void setTimerIntervals(int heartMs, int countDownMs);

    // The game link operations the page owns.
    void initGameSocket();
    void sendGameData(ST_GameData &data);
    void sendGameStart();
    void sendGamePause();
    void sendGameStop();

    // State read by the main window and by tests.
    quint8 runState() const { return m_session.runState(); }
    quint8 trainingFlag() const { return m_session.trainingFlag(); }
    const ST_BicycleParam &bicycleParam() const { return m_bicycleParam; }
    const ST_TrainReport &trainReport() const { return m_trainReport; }
    int remainSeconds() const { return m_session.remainSeconds(); }
    bool panelsShown() const { return m_panelsShown; }
    bool isCountingDown() const;
    GameDataLink *gameLink() const { return m_gameLink; }
    QuitBySpeedDialog *overSpeedDialog() const { return m_quitBySpeedDialog; }

    // How long the trainer may send no record, while a training runs or is
    // paused, before the page shows it silent (RecordSilenceWatch's default
    // unless a test sets it).
    void setRecordSilenceInterval(int ms);
    bool trainerSilent() const;

    // How often the live readouts show the latest record's values
    // (ReadoutRefresh's default, ten times a second, unless a test sets it).
    // Every record still goes on to the game and the FES boxes, and is
    // checked for emergency, spasm and over-speed, as it arrives.
    void setReadoutRefreshInterval(int ms);

signals:
    void signalGameStateChanged(int8_t state);

public slots:
    void slotSetBicycleParam(ST_BicycleParam param);
    void slotSetChannelBData(int *data, int size);
    void slotSetChannelAData(int *data, int size);
    // One real-time record from the controller (decoded by the device link).
    void slotReceiveData(const RealTimeRecord &record);
    void slotAliveReceived();
    void slotVersionReceived(const QString &version);
    void slotHeartTimer();
    void slotCountDownTimer();
    void slotBackClicked();
    void slotSpeedDialogClosed();
    void slotReceiveGameData();
    void open_Btn_clicked();
    void close_Btn_clicked();
    // The console is going: a training that runs or is paused is stopped at
    // the trainer, a running game is told to stop. Nothing is asked, no report.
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
    void slotSpeedHoldTick();
    void slotForceHoldTick();
    void slotRecordSilenceChanged(bool silent);
    // The game ended without being asked to stop.
    void slotGameEndedUnasked();
    void slotGameVanished();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Construction.
    void createAnimations();
    void createTimers();
    void connectSources();
    // Set-up from the training record.
    void showTrainMode(int mode);
    void setControlsByMode(int mode);
    void setTrainPart(int part);
    void fitLeftPanel();
    void showRemainTime(int seconds);
    void fillReportPatient();
    // Controls.
    bool speedPlusStep();
    void speedMinusStep();
    void forcePlusStep();
    void forceMinusStep();
    void toggleDirection();
    void sendBicycleParam(quint8 controlState);
    void resetReadouts();
    void setIdleButtons();
    void playPrompt(const char *baseName);
    void showReport(bool byPartAndMode);
    void fullStop();
    void postSpasmPrompt(int count, bool stopsTraining);
    void runSpasmPrompt(int count, bool stopsTraining);
    bool spasmPromptOpen() const;
    void closeSpasmPrompt();
    void updateLinkPicture(bool connected);
    void applyLanguagePictures();
    // Real-time data and safety events.
    void handleTrainingData(RealTimeRecord record);
    void handleIdleData(const RealTimeRecord &record);
    bool handleEmergency(const RealTimeRecord &record, bool training);
    void stopForEmergency();
    void handleSpasm(const RealTimeRecord &record);
    void forwardToFes(const RealTimeRecord &record);
    void watchOverSpeed(const RealTimeRecord &record);
    void clearOverSpeedWatch();
    void showReadouts(const RealTimeRecord &record);
    void showBalance(const RealTimeRecord &record);
    void takeSamples(const RealTimeRecord &record);
    void showDeviceMode(int code);
    void computeReportFigures();
    void sendGameDataFor(const RealTimeRecord &record);
    // A trainer that sends no records.
    void createRecordWatch();
    void updateRecordWatch();
    QList<QLabel *> liveReadouts() const;
    void showStaleTexts();
    void setStaleLook(bool stale);
    // A game that ends without being asked to stop.
    void connectGameEnd();
    void actOnGameEnd(bool vanished);
    void stopForGameEnd();
    // A training runs or is paused: the last run command was not a stop.
    bool trainerDriven() const;

    static int labelNumber(const QLabel *label);

    Ui::GameDisplayPage *ui;
    ST_BicycleParam m_bicycleParam;
    ST_TrainReport m_trainReport;
    quint8 m_trainPart = 0;
    quint8 m_direction = 1;
    TrainingSession m_session;
    SpasmRule m_spasmRule;
    HeartbeatCheck m_heartbeat;
    // A spasm prompt was posted and has not shown yet.
    bool m_spasmPromptPending = false;
    int m_lastDeviceMode = 1;
    int m_modeSwitchCount = 0;
    QString m_modeTipText;
    TrainingSamples m_samples;
    bool m_panelsShown = true;

    QTimer *m_heartTimer = nullptr;
    QTimer *m_countDownTimer = nullptr;
    QTimer *m_speedHoldTimer = nullptr;
    QTimer *m_forceHoldTimer = nullptr;
    bool m_speedPlusHeld = false;
    bool m_speedMinusHeld = false;
    bool m_forcePlusHeld = false;
    bool m_forceMinusHeld = false;

    QPropertyAnimation *m_leftAnimation = nullptr;
    QPropertyAnimation *m_rightAnimation = nullptr;
    QButtonGroup *m_directionGroup = nullptr;
    QList<QLabel *> m_fesLabels;
    GameDataLink *m_gameLink = nullptr;
    RecordSilenceWatch *m_recordWatch = nullptr;
    ReadoutRefresh *m_readouts = nullptr;
    // What the live readouts showed when the records stopped.
    QHash<QLabel *, QString> m_liveTexts;

    SpasmTipsDialog *m_spasmDialog = nullptr;
    EmergencyStopDialog *m_emergencyDialog = nullptr;
    QuitGameDialog *m_quitGameDialog = nullptr;
    QuitBySpeedDialog *m_quitBySpeedDialog = nullptr;
    SoundDialog *m_soundDialog = nullptr;
    TrainReport *m_trainReportDialog = nullptr;
    TrainReportTwoTwo *m_reportTwoTwo = nullptr;
    TrainReportTwoThree *m_reportTwoThree = nullptr;
    TrainReportThreeTwo *m_reportThreeTwo = nullptr;

    // Process-wide: the records handled while training (the first 20 after
    // program start are not sampled).
    static int s_sampledRecords;
};

#endif // GAMEDISPLAYPAGE_H
