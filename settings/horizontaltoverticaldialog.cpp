#include "settings/horizontaltoverticaldialog.h"
#include "ui_horizontaltoverticaldialog.h"

#include "app/languagemanager.h"

HorizontalToVerticalDialog::HorizontalToVerticalDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::HorizontalToVerticalDialog)
{
    ui->setupUi(this);
    answerWith(ui->confirm_Btn, ui->cancel_Btn);
    showLanguageLines();
}

HorizontalToVerticalDialog::~HorizontalToVerticalDialog() = default;

void HorizontalToVerticalDialog::retranslateForm()
{
    ui->retranslateUi(this);
    showLanguageLines();
}

// The instruction is shown in the interface language only: in Chinese
// beside the picture, in English as the two lines under it.
void HorizontalToVerticalDialog::showLanguageLines()
{
    const bool english = LanguageManager::getInstance()->getLanguage() == E_LANGUAGE_EN;
    ui->leftText_label->setVisible(!english);
    ui->rightText_label->setVisible(!english);
    ui->English1_label->setVisible(english);
    ui->english2_label->setVisible(english);
}
