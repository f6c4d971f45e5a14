#ifndef PRESCRIPTIONDIALOG_H
#define PRESCRIPTIONDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class PrescriptionDialog;
}

// Tells the therapist that the current patient has no stored prescription to
// import; closes on its one button.
class PrescriptionDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit PrescriptionDialog(QWidget *parent = nullptr);
    ~PrescriptionDialog() override;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::PrescriptionDialog> ui;
};

#endif // PRESCRIPTIONDIALOG_H
