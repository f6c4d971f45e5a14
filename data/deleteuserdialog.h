#ifndef DELETEUSERDIALOG_H
#define DELETEUSERDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class DeleteUserDialog;
}

// Asks whether the chosen patient is to be deleted. Frameless and full-screen,
// it dims the page behind its card; isConfirmed() tells the caller the answer
// after the modal loop.
class DeleteUserDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit DeleteUserDialog(QWidget *parent = nullptr);
    ~DeleteUserDialog() override;

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::DeleteUserDialog> ui;
};

#endif // DELETEUSERDIALOG_H
