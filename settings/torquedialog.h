#ifndef TORQUEDIALOG_H
#define TORQUEDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class TorqueDialog;
}

// Asks for the login password before the output torque changes: confirm
// answers 1 only when the entry matches the stored password.
class TorqueDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit TorqueDialog(QWidget *parent = nullptr);
    ~TorqueDialog() override;

protected:
    void retranslateForm() override;

private slots:
    void on_confirm_Btn_clicked();

private:
    std::unique_ptr<Ui::TorqueDialog> ui;
};

#endif // TORQUEDIALOG_H
