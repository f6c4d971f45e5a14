#ifndef SETPOINTSTEPPER_H
#define SETPOINTSTEPPER_H

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QTimer;

// One set value of the run page (the speed, the resistance) shown in a label
// and changed by a minus and a plus button: one step per click, and one every
// 200 ms while a button is held, within its bounds. A step up past a limit
// can ask the therapist first; cancelled, the value stays at the limit.
class SetpointStepper : public QObject
{
    Q_OBJECT
public:
    static constexpr int HoldRepeatMs = 200;

    SetpointStepper(QLabel *label, int minimum, int maximum, QObject *parent);

    // Each new value goes here (to the trainer).
    void setSend(std::function<void(int)> send) { m_send = std::move(send); }
    // A step up past `above` asks `text` first while mustAsk() says so.
    void setQuestion(int above, const QString &text, std::function<bool()> mustAsk);

    int value() const;
    bool stepUp();
    void stepDown();
    // A button held (up: the plus button) and let go.
    void press(bool up);
    void release(bool up);

private slots:
    void slotHoldTick();

private:
    void show(int value);
    bool confirmedAbove(int next);

    QLabel *m_label;
    int m_minimum;
    int m_maximum;
    QTimer *m_holdTimer;
    bool m_upHeld = false;
    bool m_downHeld = false;
    std::function<void(int)> m_send;
    int m_questionAbove = -1;
    QString m_question;
    std::function<bool()> m_mustAsk;
};

#endif // SETPOINTSTEPPER_H
