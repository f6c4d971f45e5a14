/*
 * Keeps a set value as the label's text: value() reads it back, and each step writes the label and
 * passes the new value to the send callback. A held button sets a flag and starts a repeating
 * timer whose ticks step while the flag is set, and stop it once neither flag is.
 */
#include "training/setpointstepper.h"

#include "settings/paramtipsdialog.h"

#include <QLabel>
#include <QTimer>

SetpointStepper::SetpointStepper(QLabel *label, int minimum, int maximum, QObject *parent)
    : QObject(parent)
    , m_label(label)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_holdTimer(new QTimer(this))
{
    m_holdTimer->setInterval(HoldRepeatMs);
    connect(m_holdTimer, &QTimer::timeout, this, &SetpointStepper::slotHoldTick);
}

void SetpointStepper::setQuestion(int above, const QString &text, std::function<bool()> mustAsk)
{
    m_questionAbove = above;
    m_question = text;
    m_mustAsk = std::move(mustAsk);
}

int SetpointStepper::value() const
{
    // The label is the only store; a text that is no number reads as 0.
    return m_label->text().toInt();
}

void SetpointStepper::show(int value)
{
    m_label->setText(QString::number(value));
    if (m_send)
        m_send(value);
}

bool SetpointStepper::confirmedAbove(int next)
{
    // With no question (-1), no step past the limit, or mustAsk missing or false, the step goes
    // ahead; with limit 80, every step from 80 upward asks.
    if (m_questionAbove < 0 || next <= m_questionAbove || !m_mustAsk || !m_mustAsk())
        return true;
    // The question takes the touch: a held button would otherwise ask again
    // at every repeat once the answer is given.
    m_upHeld = m_downHeld = false;
    ParamTipsDialog question;
    question.setTipText(m_question);
    question.exec();
    // A result of 1 confirms; any other answer refuses.
    if (question.getResult() == 1)
        return true;
    // Refused: the label goes back to the limit without calling send.
    m_label->setText(QString::number(m_questionAbove));
    return false;
}

bool SetpointStepper::stepUp()
{
    const int current = value();
    // At the maximum nothing changes and true is returned, since nothing was refused.
    if (current >= m_maximum)
        return true;
    if (!confirmedAbove(current + 1))
        return false;
    show(current + 1);
    return true;
}

void SetpointStepper::stepDown()
{
    const int current = value();
    if (current > m_minimum)
        show(current - 1);
}

void SetpointStepper::press(bool up)
{
    (up ? m_upHeld : m_downHeld) = true;
    // start() restarts the timer, so the first repeat comes 200 ms after the press; press itself
    // steps nothing.
    m_holdTimer->start();
}

void SetpointStepper::release(bool up)
{
    (up ? m_upHeld : m_downHeld) = false;
}

void SetpointStepper::slotHoldTick()
{
    const int current = value();
    // Up wins when both are held; a button held at its bound keeps the timer running until both
    // are released.
    if (m_upHeld && current < m_maximum)
        stepUp();
    else if (m_downHeld && current > m_minimum)
        stepDown();
    else if (!m_upHeld && !m_downHeld)
        m_holdTimer->stop();
}
