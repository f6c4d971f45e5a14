/*
 * Lists the offered patients in a combo box as "ID  name" and maps the chosen entry back to its
 * record by position.
 */
#include "data/movetrainingsdialog.h"
#include "ui_movetrainingsdialog.h"

MoveTrainingsDialog::MoveTrainingsDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::MoveTrainingsDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
}

MoveTrainingsDialog::~MoveTrainingsDialog() = default;

void MoveTrainingsDialog::setPatients(const QList<ST_PatientMsg> &patients)
{
    m_patients = patients;
    ui->patient_ComboBox->clear();
    for (const ST_PatientMsg &patient : patients)
        ui->patient_ComboBox->addItem(QStringLiteral("%1  %2").arg(patient.ID).arg(patient.name));
    // With no patients there is nothing to choose, so confirming stays disabled.
    ui->confirm_Btn->setEnabled(!patients.isEmpty());
}

ST_PatientMsg MoveTrainingsDialog::chosenPatient() const
{
    const int index = ui->patient_ComboBox->currentIndex();
    // An index of -1 (an empty box) or one outside the stored list gives a default-constructed
    // record.
    return index >= 0 && index < m_patients.size() ? m_patients.at(index) : ST_PatientMsg();
}

void MoveTrainingsDialog::retranslateForm()
{
    ui->retranslateUi(this);
}
