#ifndef CHANNELDIALOGBASE_H
#define CHANNELDIALOGBASE_H

#include "fes/musclerecords.h"
#include "settings/promptdialogbase.h"

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class QSlider;
class QWidget;

// What the two channel dialogs share: the channel's switch and its four
// sliders (frequency, pulse width, minimum and maximum current). While the
// dialog is open with the switch on, the box is in its adjustment mode and
// gets every change at once, so the therapist can feel out the currents on the
// patient. Confirming sends the currents shown and stores the channel's
// maximum current in the parameter hub; the page decides which boxes take the
// trainer's records.
class ChannelDialogBase : public PromptDialogBase
{
    Q_OBJECT
public:
    // A current slider that is dragged tells the box every this many changes.
    static constexpr int CurrentSendEvery = 21;

    void setChannel(int channel);
    int channel() const { return m_channel; }
    void setFrequencyRange(int min, int max);
    void setFrequency(int hertz);
    void setPulseWidthRange(int min, int max);
    void setPulseWidth(int microseconds);
    void setMinCurrent(int milliamperes);
    void setMaxCurrent(int milliamperes);
    void setSwitchState(bool on);
    bool switchState() const { return m_switch; }

    // The confirmed settings (name and id stay empty here).
    virtual ST_MuscleParam getMuscleParam() const;
    // The maximum current last confirmed for a channel index 0-7.
    int confirmedMaxCurrent(int index) const { return m_confirmedMaxCurrents.at(size_t(index)); }

public slots:
    void on_confirm_Btn_clicked();
    void on_frequentMinus_Btn_clicked();
    void on_frequentPlus_Btn_clicked();
    void on_frequent_Slider_valueChanged(int value);
    void on_plus_Slider_valueChanged(int value);
    void on_minCurrent_Slider_valueChanged(int value);
    void on_maxCurrent_Slider_valueChanged(int value);
    void on_PWMMinus_Btn_clicked();
    void on_PWMPlus_Btn_clicked();
    void on_minCurrentMinus_Btn_clicked();
    void on_minCurrentPlus_Btn_clicked();
    void on_maxCurrentMinus_Btn_clicked();
    void on_maxCurrentPlus_Btn_clicked();
    void on_switch_Btn_clicked();
    void on_frequent_Slider_sliderReleased();
    void on_plus_Slider_sliderReleased();
    void on_minCurrent_Slider_sliderReleased();
    void on_maxCurrent_Slider_sliderReleased();

protected:
    // The form's controls the shared logic works on.
    struct Controls
    {
        QLabel *channelName = nullptr;
        QPushButton *switchButton = nullptr;
        QSlider *frequency = nullptr;
        QLabel *frequencyValue = nullptr;
        QSlider *pulseWidth = nullptr;
        QLabel *pulseWidthValue = nullptr;
        QSlider *minCurrent = nullptr;
        QLabel *minCurrentValue = nullptr;
        QSlider *maxCurrent = nullptr;
        QLabel *maxCurrentValue = nullptr;
    };

    explicit ChannelDialogBase(QWidget *parent = nullptr);
    // Called by the dialog once its form is set up.
    void bindControls(const Controls &controls);
    // Whether the dialog may close with the settings shown; a dialog that
    // refuses tells the therapist why.
    virtual bool mayConfirm() { return true; }

    void showEvent(QShowEvent *event) override;
    void retranslateForm() override;
    virtual void retranslateDialog() = 0;

private:
    uint8_t box() const { return uint8_t(FesChannel::boxOf(m_channel)); }
    uint8_t boxChannel() const { return uint8_t(FesChannel::boxChannelOf(m_channel)); }
    static int numberOf(const QLabel *label);
    void stepSlider(QSlider *slider, int step);
    void stepCurrent(QSlider *slider, int step);
    void sendCurrentNow(int milliamperes);
    void currentChanged(QSlider *slider, int *changes, int value);
    void showSwitch();
    void showChannelName();

    Controls m_controls;
    int m_channel = 1;
    bool m_switch = true;
    int m_minCurrentChanges = 0;
    int m_maxCurrentChanges = 0;
    ST_MuscleParam m_confirmed;
    std::array<int, FesChannel::ChannelCount> m_confirmedMaxCurrents{};
};

#endif // CHANNELDIALOGBASE_H
