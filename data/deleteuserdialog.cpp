/*
 * Builds the delete-patient prompt from its form and hands its confirm and cancel buttons to the
 * base class as the two answers.
 */
#include "data/deleteuserdialog.h"
#include "ui_deleteuserdialog.h"

DeleteUserDialog::DeleteUserDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::DeleteUserDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

DeleteUserDialog::~DeleteUserDialog() = default;

void DeleteUserDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
