#include "data/deleteuserdialog.h"
#include "ui_deleteuserdialog.h"

DeleteUserDialog::DeleteUserDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::DeleteUserDialog)
{
    ui->setupUi(this);
}

DeleteUserDialog::~DeleteUserDialog() = default;

void DeleteUserDialog::on_confirm_Btn_clicked()
{
    finishWith(ResultConfirm);
}

void DeleteUserDialog::on_cancel_Btn_clicked()
{
    finishWith(ResultCancel);
}

void DeleteUserDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
