#ifndef SETTINGWIDGET_H
#define SETTINGWIDGET_H

#include <QWidget>

#include <memory>

class MaiBoXueyangDialog;
class QAbstractButton;
class QButtonGroup;
class QTimer;

namespace Ui {
class SettingWidget;
}

// The settings page: language, software versions, password reset and
// change, the output torque (behind the login password) and the product
// information. The lift, FES box and pulse-oximeter groups are kept hidden.
class SettingWidget : public QWidget
{
    Q_OBJECT
public:
    // How long after the version query the controller's answer is shown.
    static constexpr int VersionDelayMs = 1000;
    // Where the lift and pulse-oximeter groups are switched on
    // ("[SettingsPage] liftGroup=true", "oximeterGroup=true").
    static constexpr const char *PlatformSettingsPath = "./DependFile/conf/platform.ini";

    explicit SettingWidget(QWidget *parent = nullptr);
    ~SettingWidget() override;

    // The last confirmed output torque: 0 low, 1 middle, 2 high.
    quint8 torqueLevel() const { return m_torqueLevel; }
    // The torque level a torque button stands for; -1 for other names.
    static int torqueLevelOf(const QString &buttonName);

    void setVersionDelay(int ms);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_CH_RadioButton_toggled(bool checked);
    void on_EN_RadioButton_toggled(bool checked);
    void on_resetPassword_Btn_clicked();
    void on_savePassword_Btn_clicked();
    void on_cancelPassword_Btn_clicked();
    void on_Up_Btn_clicked();
    void on_down_Btn_clicked();
    void on_FESConfig_Btn_clicked();
    void on_OpenFES_Btn_clicked();
    void on_bioelectricity_Btn_clicked();
    void slotPageButtonClicked(int page);
    void slotTorqueClicked(QAbstractButton *button);
    void slotShowLowVersion();

private:
    void applyLanguageLook(int language);
    void showStoredTorque();
    void showFesState();
    void showDeviceGroups();
    void showOximeterState();
    static void moveHeight(quint8 way);

    std::unique_ptr<Ui::SettingWidget> ui;
    QButtonGroup *m_pageButtons;
    QButtonGroup *m_torqueButtons;
    QTimer *m_versionTimer;
    MaiBoXueyangDialog *m_oximeterDialog = nullptr;
    quint8 m_torqueLevel = 0;
    bool m_oximeterConnected = false;
};

#endif // SETTINGWIDGET_H
