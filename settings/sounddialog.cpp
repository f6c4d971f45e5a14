/*
 * Shows and sets the output volume. Each show or change event reads the controller's volume into
 * the slider and label. Slider moves and step buttons write each new value at once. Confirm stores
 * the label's value as the shared last volume, updates the mute state and writes it back.
 */
#include "settings/sounddialog.h"
#include "ui_sounddialog.h"

#include "app/logcategories.h"
#include "platform/soundcontroller.h"
#include "settings/volumestate.h"

#include <QEvent>
#include <QPainter>

namespace {

// Painted over the whole window before the form, dimming what lies behind the translucent dialog.
const QColor DimColor(0, 0, 0, 100);

// A read below this is silence (or no output); the last confirmed volume is
// shown instead.
constexpr int AudibleRead = 2;

} // namespace

int SoundDialog::s_lastVolume = 0;

SoundDialog::SoundDialog(QWidget *parent)
    : QDialog(parent)
    , m_soundController(new SoundController(this))
    , ui(new Ui::SoundDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->cancel_Btn->hide();
    // Change events delivered earlier, while the form is still being built, skip the refresh in
    // changeEvent.
    m_formReady = true;
}

SoundDialog::~SoundDialog()
{
    delete ui;
}

void SoundDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (!m_formReady)
        return;
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    refreshVolume();
}

void SoundDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    refreshVolume();
}

void SoundDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), DimColor);
    QDialog::paintEvent(event);
}

void SoundDialog::refreshVolume()
{
    const int read = m_soundController->readVolume();
    qCDebug(lcSettings) << "m_value、当前音量" << s_lastVolume << read;
    // Example: with 40 confirmed earlier, a read of 1 leaves s_lastVolume at 40, and 40 is shown.
    if (read >= AudibleRead)
        s_lastVolume = read;
    showVolume(s_lastVolume);
}

void SoundDialog::showVolume(int value)
{
    ui->slider->setValue(value);
    ui->value_Label->setText(QString::number(value));
}

void SoundDialog::stepVolume(int step)
{
    const int value = ui->slider->value() + step;
    // A step past either end is dropped, so minus at the slider minimum writes nothing.
    if (value < ui->slider->minimum() || value > ui->slider->maximum())
        return;
    showVolume(value);
    m_soundController->writeVolume(value);
}

void SoundDialog::on_slider_sliderMoved(int position)
{
    ui->value_Label->setText(QString::number(position));
    m_soundController->writeVolume(position);
}

void SoundDialog::on_minus_Btn_clicked()
{
    stepVolume(-1);
}

void SoundDialog::on_plus_Btn_clicked()
{
    stepVolume(1);
}

void SoundDialog::on_confirm_Btn_clicked()
{
    s_lastVolume = ui->value_Label->text().toInt();
    VolumeState::instance()->setMuted(s_lastVolume == 0);
    if (s_lastVolume != 0) {
        m_soundController->writeVolume(SoundController::Unmute);
        // Unmute first, then the volume less one, undoing the one added on reading so the value
        // shows unchanged next time.
        m_soundController->writeVolume(s_lastVolume - 1);
    } else {
        m_soundController->writeVolume(SoundController::Mute);
    }
    close();
}

void SoundDialog::on_cancel_Btn_clicked()
{
    close();
}

void SoundDialog::on_slider_valueChanged(int value)
{
    Q_UNUSED(value);
}
