#ifndef SELECTUSERDIALOG_H
#define SELECTUSERDIALOG_H

#include "data/datarecords.h"

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class SelectUserDialog;
}

// Asks whether the patient shown on the card becomes the current patient.
// Frameless and full-screen, it dims the page behind its card; isConfirmed()
// tells the caller the answer after the modal loop.
class SelectUserDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit SelectUserDialog(QWidget *parent = nullptr);
    ~SelectUserDialog() override;

    // Shows "name  sex  number" on the card.
    void setUserMessage(const ST_PatientMsg &patient);

protected:
    void retranslateForm() override;

private:
    void showUserMessage();

    std::unique_ptr<Ui::SelectUserDialog> ui;
    ST_PatientMsg m_patient;
};

#endif // SELECTUSERDIALOG_H
