#include "settings/shutdeondialog.h"
#include "ui_shutdeondialog.h"

ShutdeonDialog::ShutdeonDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::ShutdeonDialog)
{
    ui->setupUi(this);
}

ShutdeonDialog::~ShutdeonDialog() = default;

void ShutdeonDialog::retranslateForm()
{
    ui->retranslateUi(this);
}

void ShutdeonDialog::on_confirm_Btn_clicked()
{
    finishWith(ResultConfirm);
}

void ShutdeonDialog::on_cancel_Btn_clicked()
{
    finishWith(ResultCancel);
}
