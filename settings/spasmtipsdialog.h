#ifndef SPASMTIPSDIALOG_H
#define SPASMTIPSDIALOG_H

#include "settings/promptdialogbase.h"

#include <cstdint>
#include <memory>

namespace Ui {
class SpasmTipsDialog;
}

// Tells the therapist that the trainer detected a spasm, with an alarm looping
// until it is confirmed. Confirming lets the trainer resume in the direction
// the run page stored: the confirm is handed to the owner of motion, which
// sends the resume while the training still runs (never after the third).
class SpasmTipsDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    static const char *const SoundPath; // "./DependFile/Music/spasmTips.wav"

    explicit SpasmTipsDialog(QWidget *parent = nullptr);
    ~SpasmTipsDialog() override;

    // Shows the message for the count (1 to 3; other counts show none), starts
    // the alarm and runs the dialog modally. While the dialog is already open
    // only the message changes.
    void showSpasmTips(int count);
    // The value sent with the resume command (1 forward, 0 reverse).
    void setDirection(uint8_t direction) { m_direction = direction; }
    uint8_t direction() const { return m_direction; }
    void stopSound();

    static QString tipsText(int count);

signals:
    // Confirmed: the trainer may resume in this direction.
    void signalResumeConfirmed(int direction);

protected:
    void retranslateForm() override;

private slots:
    void on_confirm_Btn_clicked();

private:
    std::unique_ptr<Ui::SpasmTipsDialog> ui;
    int m_count = 0;
    uint8_t m_direction = 0;
};

#endif // SPASMTIPSDIALOG_H
