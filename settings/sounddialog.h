#ifndef SOUNDDIALOG_H
#define SOUNDDIALOG_H

#include <QDialog>

class QEvent;
class QPaintEvent;
class QShowEvent;
class SoundController;

namespace Ui {
class SoundDialog;
}

// The volume dialog of the title bar and the run page: a slider with minus
// and plus steps over the master volume of the default output.
//
// The system volume is read with one added (int(100 x level + 1)) and
// confirmed with one taken away, so a confirmed value shows up unchanged the
// next time. A read below 2 (silent or nearly so, or no output) shows the
// last confirmed value instead; that value is shared by every volume dialog
// of the process.
class SoundDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SoundDialog(QWidget *parent = nullptr);
    ~SoundDialog() override;

    // The last confirmed volume (0..100), 0 until a dialog confirms one.
    static int lastConfirmedVolume() { return s_lastVolume; }

    SoundController *soundController() const { return m_soundController; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_slider_sliderMoved(int position);
    void on_minus_Btn_clicked();
    void on_plus_Btn_clicked();
    void on_confirm_Btn_clicked();
    void on_cancel_Btn_clicked();
    void on_slider_valueChanged(int value);

private:
    void refreshVolume();
    void showVolume(int value);
    void stepVolume(int step);

    static int s_lastVolume;

    SoundController *m_soundController;
    Ui::SoundDialog *ui;
    bool m_formReady = false;
};

#endif // SOUNDDIALOG_H
