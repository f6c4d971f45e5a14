/*
 * Fills the confirmation card with the patient's name, sex and number. The patient is kept so that
 * retranslateForm can rebuild the label in the new language after retranslateUi has reset it.
 */
#include "data/selectuserdialog.h"
#include "ui_selectuserdialog.h"

SelectUserDialog::SelectUserDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::SelectUserDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

SelectUserDialog::~SelectUserDialog() = default;

void SelectUserDialog::setUserMessage(const ST_PatientMsg &patient)
{
    m_patient = patient;
    showUserMessage();
}

void SelectUserDialog::showUserMessage()
{
    QString sex;
    // A sex code other than 0 or 1 leaves the sex empty, so the label shows the two separators
    // with nothing between them.
    if (m_patient.sex == 0)
        sex = tr("男");
    else if (m_patient.sex == 1)
        sex = tr("女");
    ui->userMessage_Label->setText(m_patient.name + QStringLiteral("  ") + sex + QStringLiteral("  ")
                                   + QString::number(m_patient.ID));
}

void SelectUserDialog::retranslateForm()
{
    ui->retranslateUi(this);
    showUserMessage();
}
