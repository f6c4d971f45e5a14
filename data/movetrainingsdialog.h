#ifndef MOVETRAININGSDIALOG_H
#define MOVETRAININGSDIALOG_H

#include "data/datarecords.h"
#include "settings/promptdialogbase.h"

#include <QList>
#include <memory>

namespace Ui {
class MoveTrainingsDialog;
}

// Asks which patient the ticked unassigned trainings belong to. Fill it with
// setPatients, run it modally, then read isConfirmed() and chosenPatient().
class MoveTrainingsDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit MoveTrainingsDialog(QWidget *parent = nullptr);
    ~MoveTrainingsDialog() override;

    // The patients offered, newest first; the confirm button works only with one.
    void setPatients(const QList<ST_PatientMsg> &patients);
    ST_PatientMsg chosenPatient() const;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::MoveTrainingsDialog> ui;
    QList<ST_PatientMsg> m_patients;
};

#endif // MOVETRAININGSDIALOG_H
