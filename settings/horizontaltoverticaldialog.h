#ifndef HORIZONTALTOVERTICALDIALOG_H
#define HORIZONTALTOVERTICALDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class HorizontalToVerticalDialog;
}

// Asks the therapist to turn the upper-limb unit from horizontal to vertical
// before a vertical upper-limb training.
class HorizontalToVerticalDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit HorizontalToVerticalDialog(QWidget *parent = nullptr);
    ~HorizontalToVerticalDialog() override;

protected:
    void retranslateForm() override;

private:
    void showLanguageLines();

    std::unique_ptr<Ui::HorizontalToVerticalDialog> ui;
};

#endif // HORIZONTALTOVERTICALDIALOG_H
