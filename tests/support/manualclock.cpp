/*
 * Drives test timers from a time the test sets. Each Timer adds itself to its clock's list when
 * made and leaves it when destroyed, and a clock destroyed first nulls their back pointers.
 * advance() keeps taking the earliest active timer due by the target time, moves the time to its
 * due time and fires it, so a repeating timer may fire several times in one advance.
 */
#include "manualclock.h"

class ManualClock::Timer : public ClockTimer
{
public:
    Timer(ManualClock *clock, QObject *parent)
        : ClockTimer(parent)
        , m_clock(clock)
    {
        m_clock->m_timers.append(this);
    }
    ~Timer() override
    {
        if (m_clock)
            m_clock->m_timers.removeAll(this);
    }

    void setInterval(int ms) override { m_interval = ms; }
    int interval() const override { return m_interval; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    bool isSingleShot() const override { return m_singleShot; }
    void start() override
    {
        m_active = true;
        // Due times count from the clock's present time, with a negative interval taken as zero:
        // at 1000 ms an interval of 250 falls due at 1250.
        m_due = m_clock->m_now + qMax(0, m_interval);
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    void fire()
    {
        // The state changes before timeout is emitted, so a slot may stop or restart the timer. A
        // repeating timer steps on at least 1 ms, so one with interval 0 fires ms + 1 times in
        // advance(ms).
        if (m_singleShot)
            m_active = false;
        else
            m_due += qMax(1, m_interval);
        emit timeout();
    }

    ManualClock *m_clock;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_due = 0;
};

ManualClock::ManualClock() = default;

ManualClock::~ManualClock()
{
    for (Timer *timer : qAsConst(m_timers))
        timer->m_clock = nullptr;
}

ClockTimer *ManualClock::createTimer(QObject *parent)
{
    return new Timer(this, parent);
}

ManualClock::Timer *ManualClock::nextDue(qint64 until) const
{
    Timer *next = nullptr;
    for (Timer *timer : m_timers) {
        // On equal due times the timer listed first wins, which is the one created earliest.
        if (timer->m_active && timer->m_due <= until && (!next || timer->m_due < next->m_due))
            next = timer;
    }
    return next;
}

void ManualClock::advance(qint64 ms)
{
    const qint64 until = m_now + ms;
    while (Timer *timer = nextDue(until)) {
        // Never moves the time backwards.
        m_now = qMax(m_now, timer->m_due);
        timer->fire();
    }
    m_now = until;
}
