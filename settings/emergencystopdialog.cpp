/*
 * Loops the emergency alarm while shown and closes only after enough presses on the button
 * picture.
 */
#include "settings/emergencystopdialog.h"
#include "ui_emergencystopdialog.h"

namespace {
// Presses on the button picture, shared by every emergency dialog of the process.
int emergencyPressCount = 0;
} // namespace

const char *const EmergencyStopDialog::SoundPath = "./DependFile/Music/emergency.wav";

EmergencyStopDialog::EmergencyStopDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::EmergencyStopDialog)
{
    ui->setupUi(this);
    setAlarmSound(QString::fromLatin1(SoundPath));
}

EmergencyStopDialog::~EmergencyStopDialog() = default;

void EmergencyStopDialog::retranslateForm()
{
    ui->retranslateUi(this);
}

void EmergencyStopDialog::showEvent(QShowEvent *event)
{
    PromptDialogBase::showEvent(event);
    startAlarmSound();
}

void EmergencyStopDialog::on_emergency_Btn_clicked()
{
    // Counted before the check: with ClosingPress 31, presses 1 to 30 return and the 31st resets
    // and closes; a count left by a dialog hidden otherwise carries over.
    if (++emergencyPressCount < ClosingPress)
        return;
    emergencyPressCount = 0;
    close();
}
