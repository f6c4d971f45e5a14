#ifndef FESSETTING_H
#define FESSETTING_H

#include "fes/fesrecords.h"
#include "fes/musclerecords.h"
#include "fes/recipexmlcontrol.h"
#include "training/motiontypes.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class ChannelDialog;
class ChannelOnlyDialog;
class MotionOwner;
class FesParamBtn;
class FesTotalParamDialog;
class MuscleButton;
class QTimer;
class QuestionDialog;

namespace Ui {
class FesSetting;
}

// The FES page: eight channel tiles (A1 .. D2) and the global stimulation
// timing. In pure FES (mode 0) the page asks the owner of motion to switch
// stimulation on for a treatment time (the owner counts the minutes and
// switches it off, also when the page is left or the emergency button is
// pressed); in FES cycling (mode 1) each channel is bound to a muscle whose
// crank-angle windows go to its box, and the training is started through the
// set-up page. Tiles of boxes that are not connected cannot be tapped.
class FesSetting : public QWidget
{
    Q_OBJECT
public:
    enum Mode { ModePureFes = 0, ModeFesCycling = 1 };
    explicit FesSetting(QWidget *parent = nullptr);
    ~FesSetting() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    bool isRunning() const { return m_running; }
    int remainingMinutes() const { return m_remainingMinutes; }
    void setMotionOwner(MotionOwner *owner);

    // The page is about to be left. While a pure FES treatment runs the
    // therapist is asked whether to stop it first; leave() runs once the
    // answer is given (the treatment stopped or kept running off the page).
    // False when nothing needs asking: the caller leaves at once.
    bool askBeforeLeaving(std::function<void()> leave);

    // The crank record sent to a box for a channel bound to a muscle; false
    // (angles 0) when the recipes lack the muscle.
    bool crankParamOf(const ST_MuscleParam &muscle, ST_FesCrankChannelParam *param) const;

signals:
    void signalStartGame();

public slots:
    void slotDeviceStateChanged(QList<uint8_t> states);
    void slotTrainTimeBtnClicked();
    void slotFrequentBtnClicked();
    void slotUpTimeBtnClicked();
    void slotDownTimeBtnClicked();
    void slotOpenTimeBtnClicked();
    void slotCloseTimeBtnClicked();
    void slotPlusBtnClicked();
    void slotChannelWidgetClicked(int channel);
    void on_FESA_Btn_clicked();
    void on_FESB_Btn_clicked();
    void on_OK_Btn_clicked();
    // The owner counted a minute of the treatment.
    void slotTrainTimer(int remainingMinutes);
    void slotGetBattery();
    void slotBatteryChanged(int deviceNo, int batteryValue);
    // The owner ended the treatment (time up, 结束, emergency, page left, link lost).
    void slotTreatmentStopped(StopReason reason);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct GlobalTile
    {
        FesParamBtn *tile;
        const char *title;
        const char *unit;
        int defaultValue;
        int min;
        int max;
    };

    void setUpTiles();
    void applyTitles();
    void resetGlobalTiles();
    void resetChannelTiles();
    const GlobalTile &globalTile(const FesParamBtn *tile) const;
    void editGlobal(FesParamBtn *tile);
    void sendChannelParam(int channel, const ST_MuscleParam &muscle);
    void sendChannelParams();
    void editPureChannel(int channel, MuscleButton *tile);
    void editCyclingChannel(int channel, MuscleButton *tile);
    bool mayStartStimulation(const QList<QPair<quint8, quint8>> &channels);
    bool mayStartCycling();
    bool anyBoxConnected() const;
    bool refuseStart(const QString &why);
    void publishMuscleFlag(int box);
    void startStimulation();
    void stopStimulation();
    void showTreatmentEnded();
    void tellShown(bool shown);
    void leaveAnswered(bool stop);

    std::unique_ptr<Ui::FesSetting> ui;
    int m_mode = ModePureFes;
    bool m_running = false;
    int m_remainingMinutes = 0;
    MotionOwner *m_owner = nullptr;
    // The owner was told this page (in pure FES) is on screen.
    bool m_toldShown = false;
    QList<MuscleButton *> m_channels;
    QList<GlobalTile> m_globals;
    // The set treatment time, shown again once a treatment ended.
    int m_setMinutes = 0;
    // Each mode keeps its own channels: what the tiles show and the dialogs open with.
    std::array<ST_MuscleParam, FesChannel::ChannelCount> m_pureParams{};
    std::array<bool, FesChannel::ChannelCount> m_cyclingConfigured{};
    std::array<ST_MuscleParam, FesChannel::ChannelCount> m_cyclingParams{};
    // The leave question that is open, and what to do once it is answered.
    QPointer<QuestionDialog> m_leaveQuestion;
    // The therapist chose to keep the treatment running off the page.
    bool m_keptOffPage = false;
    std::function<void()> m_pendingLeave;
    FesTotalParamDialog *m_totalParamDialog;
    ChannelDialog *m_channelDialog;
    ChannelOnlyDialog *m_channelOnlyDialog;
    RecipeXmlControl m_recipes;
};

#endif // FESSETTING_H
