#include "training/recordsilencewatch.h"

RecordSilenceWatch::RecordSilenceWatch(QObject *parent)
    : QObject(parent)
{
    m_check.setSingleShot(true);
    connect(&m_check, &QTimer::timeout, this, &RecordSilenceWatch::slotCheck);
}

void RecordSilenceWatch::setWatching(bool watching)
{
    if (watching == m_watching)
        return;
    m_watching = watching;
    if (watching) {
        m_sinceRecord.start();
        m_check.start(m_silenceMs);
        return;
    }
    m_check.stop();
    setSilent(false);
}

// Called for every record, many times a second: the check timer is left
// running and looks at the time of the latest record when it fires.
void RecordSilenceWatch::recordArrived()
{
    if (!m_watching)
        return;
    m_sinceRecord.start();
    if (m_silent) {
        m_check.start(m_silenceMs);
        setSilent(false);
    }
}

void RecordSilenceWatch::slotCheck()
{
    if (!m_watching)
        return;
    const qint64 quietMs = m_sinceRecord.elapsed();
    if (quietMs >= m_silenceMs)
        setSilent(true);
    else
        m_check.start(int(m_silenceMs - quietMs));
}

void RecordSilenceWatch::setSilent(bool silent)
{
    if (silent == m_silent)
        return;
    m_silent = silent;
    emit signalSilenceChanged(silent);
}
