#ifndef DELETEREPORTDIALOG_H
#define DELETEREPORTDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class DeleteReportDialog;
}

// Asks before training records and their reports are deleted. Run it modally,
// then read isConfirmed().
class DeleteReportDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit DeleteReportDialog(QWidget *parent = nullptr);
    ~DeleteReportDialog() override;

    // True only when the last showing was answered with confirm.

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::DeleteReportDialog> ui;
};

#endif // DELETEREPORTDIALOG_H
