/*
 * Shows a confirm-or-cancel question whose text the caller sets.
 */
#include "settings/paramtipsdialog.h"
#include "ui_paramtipsdialog.h"

ParamTipsDialog::ParamTipsDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::ParamTipsDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

ParamTipsDialog::~ParamTipsDialog() = default;

void ParamTipsDialog::setTipText(const QString &text)
{
    m_tipText = text;
    ui->tipMsg_Label->setText(text);
}

void ParamTipsDialog::retranslateForm()
{
    ui->retranslateUi(this);
    // retranslateUi restores the form's label text, so the stored question must follow it.
    ui->tipMsg_Label->setText(m_tipText);
}
