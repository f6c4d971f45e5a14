#ifndef QUITBYSPEEDDIALOG_H
#define QUITBYSPEEDDIALOG_H

#include "settings/promptdialogbase.h"

#include <memory>

class QTimer;

namespace Ui {
class QuitBySpeedDialog;
}

// Warns that the crank turns too fast and counts down the seconds until the
// run page stops the device: 5 at once and again after one second, then 4 to 0
// a second apart; at 0 the dialog closes and emits signalClosed.
class QuitBySpeedDialog : public PromptDialogBase
{
    Q_OBJECT
public:
    static constexpr int CountDownStart = 5;
    static constexpr int TickMs = 1000;

    explicit QuitBySpeedDialog(QWidget *parent = nullptr);
    ~QuitBySpeedDialog() override;

    // Restarts the countdown from 5 and shows the dialog.
    void startCountDown();
    // Stops the countdown and closes the dialog without signalClosed.
    void stopCountDown();
    // The time between two counts (TickMs unless a test shortens it).
    void setTickInterval(int ms);

signals:
    void signalClosed();

protected:
    void retranslateForm() override;

private slots:
    void slotDownTimer();

private:
    std::unique_ptr<Ui::QuitBySpeedDialog> ui;
    QTimer *m_downTimer;
    int m_count = CountDownStart;
};

#endif // QUITBYSPEEDDIALOG_H
