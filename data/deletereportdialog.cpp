#include "data/deletereportdialog.h"
#include "ui_deletereportdialog.h"

DeleteReportDialog::DeleteReportDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::DeleteReportDialog)
{
    ui->setupUi(this);
}

DeleteReportDialog::~DeleteReportDialog() = default;

void DeleteReportDialog::on_confirm_Btn_clicked()
{
    finishWith(ResultConfirm);
}

void DeleteReportDialog::on_cancel_Btn_clicked()
{
    finishWith(ResultCancel);
}

void DeleteReportDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
