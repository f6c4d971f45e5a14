#ifndef EMERGENCYSTOPDIALOG_H
#define EMERGENCYSTOPDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class EmergencyStopDialog;
}

// Shown while the trainer reports its emergency-stop button pressed; an alarm
// loops for as long as the dialog is shown. Pressing the picture of the button
// often enough dismisses the dialog by hand: the presses are counted across
// all instances, and the closing press starts the count again.
class EmergencyStopDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    static const char *const SoundPath; // "./DependFile/Music/emergency.wav"
    static constexpr int ClosingPress = 31;

    explicit EmergencyStopDialog(QWidget *parent = nullptr);
    ~EmergencyStopDialog() override;

protected:
    void retranslateForm() override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_emergency_Btn_clicked();

private:
    std::unique_ptr<Ui::EmergencyStopDialog> ui;
};

#endif // EMERGENCYSTOPDIALOG_H
