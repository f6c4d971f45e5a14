/*
 * Keeps one waiting text per label and sets them all when the single-shot timer fires or flush is
 * called.
 */
#include "training/readoutrefresh.h"

#include <QLabel>

#include <utility>

ReadoutRefresh::ReadoutRefresh(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DefaultIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ReadoutRefresh::flush);
}

void ReadoutRefresh::setText(QLabel *label, const QString &text)
{
    // A waiting label takes the newer text, so 32 records in one 100 ms interval give one setText.
    for (Pending &pending : m_pending) {
        if (pending.label == label) {
            pending.text = text;
            return;
        }
    }
    m_pending.append({label, text});
    // Only the first entry starts the timer, so later texts never push the refresh back.
    if (!m_timer.isActive())
        m_timer.start();
}

void ReadoutRefresh::flush()
{
    m_timer.stop();
    // Taken first: setting a text may run code that asks for another.
    const QVector<Pending> pending = std::exchange(m_pending, {});
    for (const Pending &item : pending) {
        // The QPointer is null once its label is destroyed, so such a label is skipped.
        if (item.label)
            item.label->setText(item.text);
    }
}
