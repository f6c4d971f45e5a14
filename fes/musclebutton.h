#ifndef MUSCLEBUTTON_H
#define MUSCLEBUTTON_H

#include "fes/musclerecords.h"

#include <QWidget>

#include <memory>

namespace Ui {
class MuscleButton;
}

// One stimulation channel on the FES page: its caption (A1 .. D2), the muscle
// and body side it drives (FES cycling), frequency, pulse width and current
// range, whether its output is switched on, and the state and battery of its
// box. A tap asks the page to edit the channel; a tile of a box that is not
// connected is disabled and cannot be tapped.
class MuscleButton : public QWidget
{
    Q_OBJECT
public:
    explicit MuscleButton(QWidget *parent = nullptr);
    ~MuscleButton() override;

    void setChannel(int channel);
    int channel() const { return m_channel; }
    // Shows the muscle and the numbers; the switch is set on its own.
    void setMuscleParam(const ST_MuscleParam &param);
    // What the tile shows: the numbers are read back from its texts.
    ST_MuscleParam getMuscleParam() const;
    void setSwitchState(bool on);
    bool switchState() const { return m_switch; }
    // 1 (FES cycling) shows the muscle and its side, 0 hides them.
    void setMode(int mode);
    void setConnectState(bool connected);
    void setBattery(int percent);

    // The battery picture for a percentage; empty above 100.
    static QString batteryPictureOf(int percent);
    // The body-side picture for a muscle id; empty above 30.
    static QString sidePictureOf(int muscleId);

signals:
    void muscleButtonClicked(int channel);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static int numberIn(QString text, const QString &unit);

    std::unique_ptr<Ui::MuscleButton> ui;
    int m_channel = 0;
    QString m_muscleName;
    int m_muscleId = 0;
    bool m_switch = false;
};

#endif // MUSCLEBUTTON_H
