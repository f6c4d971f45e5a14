#include "training/recordsilencewatch.h"

#include "comm/clock.h"

RecordSilenceWatch::RecordSilenceWatch(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_check(clock->createTimer(this))
{
    m_check->setSingleShot(true);
    connect(m_check, &ClockTimer::timeout, this, &RecordSilenceWatch::slotCheck);
}

void RecordSilenceWatch::setWatching(bool watching)
{
    if (watching == m_watching)
        return;
    m_watching = watching;
    if (watching) {
        m_lastRecordMs = m_clock->nowMs();
        m_check->start(m_silenceMs);
        return;
    }
    m_check->stop();
    setSilent(false);
}

// Called for every record, many times a second: the check timer is left
// running and looks at the time of the latest record when it fires.
void RecordSilenceWatch::recordArrived()
{
    if (!m_watching)
        return;
    m_lastRecordMs = m_clock->nowMs();
    if (m_silent) {
        m_check->start(m_silenceMs);
        setSilent(false);
    }
}

void RecordSilenceWatch::slotCheck()
{
    if (!m_watching)
        return;
    const qint64 quietMs = m_clock->nowMs() - m_lastRecordMs;
    if (quietMs >= m_silenceMs)
        setSilent(true);
    else
        m_check->start(int(m_silenceMs - quietMs));
}

void RecordSilenceWatch::setSilent(bool silent)
{
    if (silent == m_silent)
        return;
    m_silent = silent;
    emit signalSilenceChanged(silent);
}
