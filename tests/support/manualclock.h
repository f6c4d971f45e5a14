#ifndef MANUALCLOCK_H
#define MANUALCLOCK_H

#include "comm/clock.h"

#include <QList>
#include <QPointer>

// A clock the test moves by hand: its timers fire only inside advance(), in
// the order they fall due, each as often as the time passed allows. The
// device objects under test take their heartbeats, reconnect attempts and
// countdowns from it, so a test says when a second has passed instead of
// waiting for it.
class ManualClock : public Clock
{
public:
    ManualClock();
    ~ManualClock() override;

    qint64 nowMs() const override { return m_now; }
    ClockTimer *createTimer(QObject *parent) override;

    // Moves the time on by ms, firing every timer that falls due on the way.
    void advance(qint64 ms);

private:
    class Timer;
    friend class Timer;
    Timer *nextDue(qint64 until) const;

    qint64 m_now = 0;
    QList<Timer *> m_timers;
};

#endif // MANUALCLOCK_H
