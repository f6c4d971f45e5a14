#ifndef TRAININGPARAMSETTING_H
#define TRAININGPARAMSETTING_H

#include "training/trainingtypes.h"

#include <QWidget>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QShowEvent;

namespace Ui {
class TrainingParamSetting;
}

// The "更多设置" page: training time, resistance, speed, direction, spasm
// protection and the height adjustment. "保存" hands the values to the set-up
// page it was opened from and returns there.
class TrainingParamSetting : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SpeedLimit = 30;          // faster set speeds are asked for
    static constexpr int SpeedFallbackIndex = 28;  // 30 r/min in the speed lists

    explicit TrainingParamSetting(QWidget *parent = nullptr);
    ~TrainingParamSetting() override;

    // The page "保存" returns to: 4 (ordinary set-up) or 6 (FES cycling set-up).
    int returnPage() const { return m_returnPage; }

    // Asks before a speed above SpeedLimit is used; declined, the box falls
    // back to 30 r/min. Shared by every speed list of the set-up pages.
    static void confirmHighSpeed(QComboBox *box, const QString &text, QWidget *parent);
    // The same question for a speed that comes from elsewhere (a stored
    // prescription): returns the speed, or SpeedLimit when it is declined.
    static int confirmedSpeed(int speed, QWidget *parent);

signals:
    void signalTrainParamChanged(ST_BicycleParam param);

public slots:
    void setReturnPage(int page);
    void slotBicycleParamChanged(ST_BicycleParam param);
    void slotResetParam();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_confirm_Btn_clicked();
    void on_speed1_ComboBox_currentTextChanged(const QString &text);
    void on_CW1_Button_toggled(bool checked);
    void on_ACW1_Button_toggled(bool checked);
    void on_spasmClose1_Button_toggled(bool checked);
    void on_spasmHigh1_Button_toggled(bool checked);
    void on_spasmMidd1_Button_toggled(bool checked);
    void on_spasmLow1_Button_toggled(bool checked);
    void on_upSpeedPlus_Btn_pressed();
    void on_upSpeedMinus_Btn_pressed();

private:
    void fillLists();
    void setupPictures();
    void setLevelButtonsAllowed(bool allowed);
    void noteLevel(bool checked, quint8 level);
    static void sendHeight(int value);

    std::unique_ptr<Ui::TrainingParamSetting> ui;
    ST_BicycleParam m_param;
    QButtonGroup *m_levelGroup;
    quint8 m_level = TrainingTypes::DefaultSpasmLevel;
    bool m_paramReceived = false;
    int m_returnPage = 4;
};

#endif // TRAININGPARAMSETTING_H
