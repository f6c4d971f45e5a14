/*
 * Sets up the quit-game prompt's form and lets its confirm and cancel buttons give the dialog's
 * answer.
 */
#include "game/quitgamedialog.h"
#include "ui_quitgamedialog.h"

QuitGameDialog::QuitGameDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::QuitGameDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

QuitGameDialog::~QuitGameDialog() = default;

void QuitGameDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
