/*
 * Builds the shut-down question form and lets the base dialog answer from its confirm and cancel
 * buttons.
 */
#include "settings/shutdeondialog.h"
#include "ui_shutdeondialog.h"

ShutdeonDialog::ShutdeonDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::ShutdeonDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

ShutdeonDialog::~ShutdeonDialog() = default;

void ShutdeonDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
