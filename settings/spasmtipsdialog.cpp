/*
 * Shows the spasm count message with a looping alarm from the base dialog; confirm stops the
 * alarm, emits the stored direction and closes.
 */
#include "settings/spasmtipsdialog.h"
#include "ui_spasmtipsdialog.h"


const char *const SpasmTipsDialog::SoundPath = "./DependFile/Music/spasmTips.wav";

SpasmTipsDialog::SpasmTipsDialog(QWidget *parent)
    : PromptDialogBase(parent)
    , ui(new Ui::SpasmTipsDialog)
{
    ui->setupUi(this);
    setAlarmSound(QString::fromLatin1(SoundPath));
}

SpasmTipsDialog::~SpasmTipsDialog() = default;

QString SpasmTipsDialog::tipsText(int count)
{
    switch (count) {
    case 1: return tr("请注意发生1次痉挛!");
    case 2: return tr("请注意发生2次痉挛!");
    case 3: return tr("请注意发生3次痉挛,训练将停止!");
    default: return QString();
    }
}

void SpasmTipsDialog::showSpasmTips(int count)
{
    m_count = count;
    ui->tips_Label->setText(tipsText(count));
    startAlarmSound();
    // A call while already open only updates the message and alarm, without nesting another modal
    // loop.
    if (!isVisible())
        exec();
}

void SpasmTipsDialog::stopSound()
{
    stopAlarmSound();
}

void SpasmTipsDialog::retranslateForm()
{
    ui->retranslateUi(this);
    // retranslateUi resets the label to its form text, so the count's message is set again.
    ui->tips_Label->setText(tipsText(m_count));
}

void SpasmTipsDialog::on_confirm_Btn_clicked()
{
    stopSound();
    emit signalResumeConfirmed(int(m_direction));
    close();
}
