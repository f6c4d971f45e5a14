/*
 * Builds the notice from its generated form, hands its confirm button to the base's answerWith and
 * reloads the form's texts on retranslation.
 */
#include "training/prescriptiondialog.h"
#include "ui_prescriptiondialog.h"

PrescriptionDialog::PrescriptionDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::PrescriptionDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, nullptr);
}

PrescriptionDialog::~PrescriptionDialog() = default;

void PrescriptionDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
