#ifndef FESTIPSDIALOG_H
#define FESTIPSDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class FesTipsDialog;
}

// Asks the therapist to check whether an electrode has come off.
class FesTipsDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit FesTipsDialog(QWidget *parent = nullptr);
    ~FesTipsDialog() override;

public slots:
    void on_confirm_Btn_clicked();

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::FesTipsDialog> ui;
};

#endif // FESTIPSDIALOG_H
