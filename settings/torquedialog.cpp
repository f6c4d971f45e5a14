/*
 * Checks the typed password against the stored one. A match finishes with confirm; a mismatch
 * shows the hint and keeps the dialog open. Cancel finishes with cancel.
 */
#include "settings/torquedialog.h"
#include "ui_torquedialog.h"

#include "app/passwordstore.h"

TorqueDialog::TorqueDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::TorqueDialog)
{
    ui->setupUi(this);
    // Stays hidden until a wrong entry is confirmed.
    ui->originalPasswordTips_Label->hide();
    connect(ui->cancel_Btn, &QPushButton::clicked, this, [this] { finishWith(ResultCancel); });
}

TorqueDialog::~TorqueDialog() = default;

void TorqueDialog::on_confirm_Btn_clicked()
{
    if (PasswordStore::verifyPassword(ui->originalPassword_LineEdit->text())) {
        finishWith(ResultConfirm);
        return;
    }
    ui->originalPasswordTips_Label->show();
}

void TorqueDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
