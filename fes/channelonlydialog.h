#ifndef CHANNELONLYDIALOG_H
#define CHANNELONLYDIALOG_H

#include "fes/channeldialogbase.h"

#include <memory>

namespace Ui {
class ChannelOnlyDialog;
}

// One channel in pure FES: its settings, no muscle.
class ChannelOnlyDialog : public ChannelDialogBase
{
    Q_OBJECT
public:
    explicit ChannelOnlyDialog(QWidget *parent = nullptr);
    ~ChannelOnlyDialog() override;

protected:
    void retranslateDialog() override;

private:
    std::unique_ptr<Ui::ChannelOnlyDialog> ui;
};

#endif // CHANNELONLYDIALOG_H
