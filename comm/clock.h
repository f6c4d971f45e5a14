#ifndef CLOCK_H
#define CLOCK_H

#include <QObject>
#include <QtGlobal>

// A timer of a Clock: repeating unless made single-shot, started with its
// interval. It fires on the thread it was made on.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    virtual bool isSingleShot() const = 0;
    // (Re)starts: the first timeout comes one interval from now.
    virtual void start() = 0;
    void start(int ms)
    {
        setInterval(ms);
        start();
    }
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

// Where the device objects take their time from: a monotonic millisecond
// count and timers. The console runs on the system's clock; a test hands in
// a clock it moves by hand, so that heartbeats, reconnect attempts and
// countdowns come when the test says, not when the machine gets round to them.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    virtual ClockTimer *createTimer(QObject *parent) = 0;

    // The system's clock: QTimer and a monotonic time.
    static Clock *system();
};

#endif // CLOCK_H
