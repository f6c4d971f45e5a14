/*
 * A notice dialog: its single button finishes it as confirmed, and retranslation reloads the
 * form's texts.
 */
#include "fes/fesboxtipsdialog.h"
#include "ui_fesboxtipsdialog.h"

FesBoxTipsDialog::FesBoxTipsDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::FesBoxTipsDialog)
{
    ui->setupUi(this);
}

FesBoxTipsDialog::~FesBoxTipsDialog() = default;

void FesBoxTipsDialog::on_pushButton_clicked()
{
    finishWith(ResultConfirm);
}

void FesBoxTipsDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
