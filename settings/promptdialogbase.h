#ifndef PROMPTDIALOGBASE_H
#define PROMPTDIALOGBASE_H

#include <QDialog>
#include <QString>

#include <cstdint>

class QAbstractButton;
class QEvent;
class QHideEvent;
class QPaintEvent;
class QShowEvent;
class QSoundEffect;

// Common shape of the console's prompt dialogs: a frameless full-screen window
// that dims the page behind it and shows its own card (the form's group box).
// A dialog that answers a question keeps an 8-bit result, 1 for confirm and 0
// for cancel; it is 0 again each time the dialog is shown, so closing it
// without a button answers 0. Safety dialogs may own a looping alarm sound.
class PromptDialogBase : public QDialog
{
    Q_OBJECT
public:
    static constexpr uint8_t ResultCancel = 0;
    static constexpr uint8_t ResultConfirm = 1;

    uint8_t getResult() const { return m_result; }
    // True only when the last showing was answered with confirm.
    bool isConfirmed() const { return m_result == ResultConfirm; }

protected:
    explicit PromptDialogBase(QWidget *parent = nullptr);

    // Stores the answer and closes the dialog.
    void finishWith(uint8_t result);
    // The form's confirm and cancel buttons answer the dialog (cancel may be null).
    void answerWith(QAbstractButton *confirm, QAbstractButton *cancel);

    // The alarm played while the dialog asks for it; a missing file leaves it silent.
    void setAlarmSound(const QString &path) { m_alarmPath = path; }
    void startAlarmSound();
    void stopAlarmSound();

    // Sets the form's texts again after a change of the interface language.
    virtual void retranslateForm() {}

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool prepareAlarm();

    uint8_t m_result = ResultCancel;
    QString m_alarmPath;
    QSoundEffect *m_alarm = nullptr;
};

#endif // PROMPTDIALOGBASE_H
