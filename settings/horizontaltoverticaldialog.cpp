#include "settings/horizontaltoverticaldialog.h"
#include "ui_horizontaltoverticaldialog.h"

#include "app/languagemanager.h"

HorizontalToVerticalDialog::HorizontalToVerticalDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::HorizontalToVerticalDialog)
{
    ui->setupUi(this);
    showLanguageLines();
}

HorizontalToVerticalDialog::~HorizontalToVerticalDialog() = default;

void HorizontalToVerticalDialog::retranslateForm()
{
    ui->retranslateUi(this);
    showLanguageLines();
}

// The English lines accompany the Chinese instruction; in English the
// instruction itself is English, so they would only repeat it.
void HorizontalToVerticalDialog::showLanguageLines()
{
    const bool english = LanguageManager::getInstance()->getLanguage() == E_LANGUAGE_EN;
    ui->English1_label->setVisible(!english);
    ui->english2_label->setVisible(!english);
}

void HorizontalToVerticalDialog::on_confirm_Btn_clicked()
{
    finishWith(ResultConfirm);
}

void HorizontalToVerticalDialog::on_cancel_Btn_clicked()
{
    finishWith(ResultCancel);
}
