/*
 * Builds the pure-FES channel dialog from its form; all of its behaviour comes from the shared
 * channel base.
 */
#include "fes/channelonlydialog.h"
#include "ui_channelonlydialog.h"

ChannelOnlyDialog::ChannelOnlyDialog(QWidget *parent)
    : ChannelDialogBase(parent)
    , ui(new Ui::ChannelOnlyDialog)
{
    ui->setupUi(this);
    // The aggregate follows the order of Controls: name label, switch, then each slider followed
    // by its value label.
    bindControls({ui->channelName_Label, ui->switch_Btn, ui->frequent_Slider, ui->frequent_Label, ui->plus_Slider,
                  ui->plus_Label, ui->minCurrent_Slider, ui->minCurrent_Label, ui->maxCurrent_Slider,
                  ui->maxCurrent_Label});
}

ChannelOnlyDialog::~ChannelOnlyDialog() = default;

void ChannelOnlyDialog::retranslateDialog()
{
    ui->retranslateUi(this);
}
