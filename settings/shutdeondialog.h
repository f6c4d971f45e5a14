#ifndef SHUTDEONDIALOG_H
#define SHUTDEONDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class ShutdeonDialog;
}

// Asks whether the computer should be shut down.
class ShutdeonDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit ShutdeonDialog(QWidget *parent = nullptr);
    ~ShutdeonDialog() override;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::ShutdeonDialog> ui;
};

#endif // SHUTDEONDIALOG_H
