#ifndef PARAMTIPSDIALOG_H
#define PARAMTIPSDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

namespace Ui {
class ParamTipsDialog;
}

// Asks whether a training parameter the caller names (for example a high
// speed) should really be used.
class ParamTipsDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    explicit ParamTipsDialog(QWidget *parent = nullptr);
    ~ParamTipsDialog() override;

    // The question shown on the card.
    void setTipText(const QString &text);

protected:
    void retranslateForm() override;

private:
    std::unique_ptr<Ui::ParamTipsDialog> ui;
    QString m_tipText;
};

#endif // PARAMTIPSDIALOG_H
