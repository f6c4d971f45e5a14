/*
 * Supplies the production Clock: one process-wide instance whose time is a monotonic elapsed count
 * and whose timers wrap a precise QTimer, relaying its timeout as ClockTimer::timeout.
 */
#include "comm/clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

class SystemTimer : public ClockTimer
{
public:
    explicit SystemTimer(QObject *parent)
        : ClockTimer(parent)
        , m_timer(this)
    {
        // A heartbeat or a countdown second must not drift by the coarse
        // timers' 5 %.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    void setInterval(int ms) override { m_timer.setInterval(ms); }
    int interval() const override { return m_timer.interval(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    bool isSingleShot() const override { return m_timer.isSingleShot(); }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock : public Clock
{
public:
    // The count starts when this clock is built, so nowMs gives the milliseconds since the first
    // call of Clock::system.
    SystemClock() { m_elapsed.start(); }
    qint64 nowMs() const override { return m_elapsed.elapsed(); }
    ClockTimer *createTimer(QObject *parent) override { return new SystemTimer(parent); }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

Clock *Clock::system()
{
    // Built on first use and kept for the life of the process; C++ makes that first construction
    // safe across threads.
    static SystemClock clock;
    return &clock;
}
