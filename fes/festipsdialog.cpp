/*
 * A one-button prompt: confirming finishes it with ResultConfirm, and a language change reloads
 * the form's texts.
 */
#include "fes/festipsdialog.h"
#include "ui_festipsdialog.h"

FesTipsDialog::FesTipsDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::FesTipsDialog)
{
    ui->setupUi(this);
}

FesTipsDialog::~FesTipsDialog() = default;

void FesTipsDialog::on_confirm_Btn_clicked()
{
    finishWith(ResultConfirm);
}

void FesTipsDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
