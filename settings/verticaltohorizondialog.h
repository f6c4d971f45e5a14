#ifndef VERTICALTOHORIZONDIALOG_H
#define VERTICALTOHORIZONDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class VerticalToHorizonDialog;
}

// Asks the therapist to turn the upper-limb unit from vertical back to
// horizontal when vertical upper-limb training is left.
class VerticalToHorizonDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit VerticalToHorizonDialog(QWidget *parent = nullptr);
    ~VerticalToHorizonDialog() override;

protected:
    void retranslateForm() override;

private:
    void showLanguageLines();

    std::unique_ptr<Ui::VerticalToHorizonDialog> ui;
};

#endif // VERTICALTOHORIZONDIALOG_H
