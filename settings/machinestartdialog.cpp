#include "settings/machinestartdialog.h"
#include "ui_machinestartdialog.h"

#include "app/devices.h"
#include "comm/ccommunicateapi.h"
#include "training/motionowner.h"

MachineStartDialog::MachineStartDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::MachineStartDialog)
{
    ui->setupUi(this);
}

MachineStartDialog::~MachineStartDialog() = default;

void MachineStartDialog::retranslateForm()
{
    ui->retranslateUi(this);
}

void MachineStartDialog::showEvent(QShowEvent *event)
{
    PromptDialogBase::showEvent(event);
    ui->cancel_Btn->move(170, 410);
    ui->UpLimbOnClick_Btn->move(350, 410);
    ui->confirm_Btn->move(540, 410);
    ui->UpLimbOnClick_Btn->setVisible(true);
    ui->confirm_Btn->setVisible(true);
}

// Boarding moves the cranks: it goes through the owner of motion, which
// refuses it while the emergency button is pressed or something else drives.
void MachineStartDialog::sendBoarding(int value)
{
    Devices::instance()->owner()->boarding(value);
}

void MachineStartDialog::on_confirm_Btn_pressed()
{
    sendBoarding(BoardingLowerLimb);
}

void MachineStartDialog::on_UpLimbOnClick_Btn_pressed()
{
    sendBoarding(BoardingUpperLimb);
}

void MachineStartDialog::on_cancel_Btn_clicked()
{
    sendBoarding(BoardingEnd);
    finishWith(ResultCancel);
}
