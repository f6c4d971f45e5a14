/*
 * Builds the delete-report prompt from its form and hands its confirm and cancel buttons to the
 * base class as the two answers.
 */
#include "data/deletereportdialog.h"
#include "ui_deletereportdialog.h"

DeleteReportDialog::DeleteReportDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::DeleteReportDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

DeleteReportDialog::~DeleteReportDialog() = default;

void DeleteReportDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
