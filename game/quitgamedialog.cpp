#include "game/quitgamedialog.h"
#include "ui_quitgamedialog.h"

QuitGameDialog::QuitGameDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::QuitGameDialog)
{
    ui->setupUi(this);
}

QuitGameDialog::~QuitGameDialog() = default;

void QuitGameDialog::retranslateForm()
{
    ui->retranslateUi(this);
}

void QuitGameDialog::on_confirm_Btn_clicked()
{
    finishWith(ResultConfirm);
}

void QuitGameDialog::on_cancel_Btn_clicked()
{
    finishWith(ResultCancel);
}
