#ifndef RECORDSILENCEWATCH_H
#define RECORDSILENCEWATCH_H

#include <QObject>

class Clock;
class ClockTimer;

// Whether the controller's real-time records keep arriving while a training
// runs or is paused. The controller streams many records a second; once none
// has arrived for the silence interval the watch reports the controller silent
// (a pulled cable, a trainer switched off), and the first record after that
// reports it back. Nothing is reported while the watch is off, and switching it
// off ends a silence.
class RecordSilenceWatch : public QObject
{
    Q_OBJECT
public:
    // Short enough that the run page shows a silent trainer within two seconds.
    static constexpr int DefaultSilenceMs = 1500;

    explicit RecordSilenceWatch(Clock *clock, QObject *parent = nullptr);

    void setSilenceInterval(int ms) { m_silenceMs = ms; }
    int silenceInterval() const { return m_silenceMs; }

    // Switching on counts the silence from now; switching on again changes nothing.
    void setWatching(bool watching);
    bool isWatching() const { return m_watching; }
    bool isSilent() const { return m_silent; }

    void recordArrived();

signals:
    void signalSilenceChanged(bool silent);

private slots:
    void slotCheck();

private:
    void setSilent(bool silent);

    Clock *m_clock;
    ClockTimer *m_check;
    qint64 m_lastRecordMs = 0;
    int m_silenceMs = DefaultSilenceMs;
    bool m_watching = false;
    bool m_silent = false;
};

#endif // RECORDSILENCEWATCH_H
