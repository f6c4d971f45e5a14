#ifndef ARMORLEG_H
#define ARMORLEG_H

#include "training/trainingtypes.h"

#include <QWidget>
#include <memory>

class AdvancedDialog;
class HorizontalToVerticalDialog;
class MachineStartDialog;
class PrescriptionDialog;
class ProtectGameStart;
class QAbstractButton;
class QLabel;
class QShowEvent;
class VerticalToHorizonDialog;

namespace Ui {
class ArmOrLeg;
}

// The training set-up page: training part, training mode and game. The
// ordinary variant (page 4) starts the training with "确定"; the FES cycling
// variant (page 6) leads to the FES page with "下一步", which later starts
// the training through slotStartGame.
class ArmOrLeg : public QWidget
{
    Q_OBJECT

public:
    enum PageVariant { VariantOrdinary = 0, VariantFesCycling = 1 };
    static constexpr int GameCount = 3;          // games the arrows step through
    static constexpr int VerticalGameIndex = 3;  // game 4, fixed for the vertical upper limb
    static constexpr int StartBlockMs = 3000;
    static constexpr int DefaultStartWaitMs = 5000;

    explicit ArmOrLeg(QWidget *parent = nullptr);
    ~ArmOrLeg() override;

    // Called by the main window when it enters page 4 (VariantOrdinary) or
    // page 6 (VariantFesCycling).
    void setPageVariant(int variant);
    int pageVariant() const { return m_variant; }

    // How long the waiting screen stays after a start (5000 ms).
    void setStartWaitMs(int ms) { m_startWaitMs = ms; }

    int gameIndex() const { return m_gameIndex; }

signals:
    void signalBicycleParamChanged(ST_BicycleParam param);
    void signalGetBicycleParam();
    void saveUpPictureSignal();
    // The page the more-settings page returns to (4 or 6); connected to
    // TrainingParamSetting::setReturnPage.
    void signalReturnPageChanged(int page);

public slots:
    void slotStartGame();
    void slotRecvTrainParamChanged(ST_BicycleParam param);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_advanced1_Btn_clicked();
    void on_upAdvanced2_Btn_clicked();
    void on_downAdvanced2_Btn_clicked();
    void on_next_Btn_clicked();
    void on_confirm_Btn_clicked();
    void on_upSpeed2_ComboBox_currentTextChanged(const QString &text);
    void on_importPrescription_Btn_clicked();
    void on_moreConfigure_Btn_clicked();
    void on_upLimp_Button_toggled(bool checked);
    void on_verticalUpLimp_Button_toggled(bool checked);
    void on_downLimp_Button_toggled(bool checked);
    void on_upDownLimp_Button_toggled(bool checked);
    void on_passive1_Button_toggled(bool checked);
    void on_active1_Button_toggled(bool checked);
    void on_assistant1_Button_toggled(bool checked);
    void on_speedTrain_Button_toggled(bool checked);
    void on_activePassive1_Button_toggled(bool checked);
    void on_forward_Btn_clicked();
    void on_backward_Btn_clicked();
    void on_YiJianShangJi_Btn_clicked();

private:
    static ST_BicycleParam defaultParam();
    void setupButtons();
    void showTexts();
    void setButtonAllowed(QAbstractButton *button, const QString &picture, bool allowed);
    void setAllChoicesAllowed();
    void selectDefaultChoice();
    void selectGame(int index);
    void addGameNameLabel();
    void showGamePicture();
    bool confirmOrientation();
    quint8 partCode() const;
    quint8 modeCode() const;
    ST_BicycleParam buildBicycleParam() const;
    void handTrainParamToGame();
    bool beginStart();
    void startForAPatient(bool fesCycling);
    void startTraining(bool fesCycling);
    void applyPrescription(const ST_TrainParam &row);
    void checkPart(int part);
    void checkMode(int mode);

    std::unique_ptr<Ui::ArmOrLeg> ui;
    AdvancedDialog *m_advancedDialog;
    PrescriptionDialog *m_prescriptionDialog;
    MachineStartDialog *m_machineStartDialog;
    VerticalToHorizonDialog *m_verticalToHorizonDialog;
    HorizontalToVerticalDialog *m_horizontalToVerticalDialog;
    ProtectGameStart *m_protectGameStart;
    QLabel *m_gameNameLabel = nullptr;

    ST_BicycleParam m_param;
    int m_variant = VariantOrdinary;
    int m_gameIndex = 0;
    bool m_paramReceived = false;           // cleared by the next show
    bool m_paramReceivedUntilStart = false; // cleared when a training starts
    bool isMoreConfgClick = false;
    quint32 m_preparedUserID = 0;
    int m_clickCount = 0;
    bool m_starting = false;
    int m_startWaitMs = DefaultStartWaitMs;
};

#endif // ARMORLEG_H
