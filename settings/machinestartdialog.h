#ifndef MACHINESTARTDIALOG_H
#define MACHINESTARTDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class MachineStartDialog;
}

// One-click boarding: moves the lower-limb or the upper-limb cranks into the
// boarding position as soon as its button is pressed, and ends the boarding
// when the dialog is left.
class MachineStartDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    // Values of the boarding command.
    static constexpr int BoardingEnd = 0;
    static constexpr int BoardingLowerLimb = 1;
    static constexpr int BoardingUpperLimb = 2;

    explicit MachineStartDialog(QWidget *parent = nullptr);
    ~MachineStartDialog() override;

protected:
    void retranslateForm() override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_confirm_Btn_pressed();
    void on_UpLimbOnClick_Btn_pressed();
    void on_cancel_Btn_clicked();

private:
    static void sendBoarding(int value);

    std::unique_ptr<Ui::MachineStartDialog> ui;
};

#endif // MACHINESTARTDIALOG_H
