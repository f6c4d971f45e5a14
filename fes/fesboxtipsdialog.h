#ifndef FESBOXTIPSDIALOG_H
#define FESBOXTIPSDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class FesBoxTipsDialog;
}

// Tells the therapist that the FES boxes are not enabled and where to enable
// them.
class FesBoxTipsDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit FesBoxTipsDialog(QWidget *parent = nullptr);
    ~FesBoxTipsDialog() override;

public slots:
    void on_pushButton_clicked();

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::FesBoxTipsDialog> ui;
};

#endif // FESBOXTIPSDIALOG_H
