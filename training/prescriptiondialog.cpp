#include "training/prescriptiondialog.h"
#include "ui_prescriptiondialog.h"

PrescriptionDialog::PrescriptionDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::PrescriptionDialog)
{
    ui->setupUi(this);
}

PrescriptionDialog::~PrescriptionDialog() = default;

void PrescriptionDialog::retranslateForm()
{
    ui->retranslateUi(this);
}

void PrescriptionDialog::on_confirm_Btn_clicked()
{
    finishWith(ResultConfirm);
}
