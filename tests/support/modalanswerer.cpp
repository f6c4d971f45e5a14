/*
 * Polls the top-level widgets every 20 ms for visible message boxes it has not yet taken in. Each
 * new box is recorded in m_seen, given the next showing number and put in m_pending. A single-shot
 * timer of the current delay then answers it, but only if the pending entry still has the same
 * showing number, so a box that closed and reappeared is answered by its own timer only.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton answer, QObject *parent)
    : QObject(parent)
    , m_answer(answer)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::slotPoll);
    m_timer.start();
}

int ModalAnswerer::count(const QString &text) const
{
    int n = 0;
    for (const Seen &seen : m_seen)
        n += seen.text == text ? 1 : 0;
    return n;
}

void ModalAnswerer::slotPoll()
{
    // A box that went away before its answer forgets its showing.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // Dropping boxes that were deleted or hidden lets a later showing of the same object count
        // as a new box.
        if (!it->first || !it->first->isVisible())
            it = m_pending.erase(it);
        else
            ++it;
    }
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible() || m_pending.contains(box))
            continue;
        m_seen.append({box->windowTitle(), box->text(), box->standardButtons()});
        const int showing = ++m_showings;
        m_pending.insert(box, {QPointer<QMessageBox>(box), showing});
        // The delay is read here, so a later setDelay() affects only boxes found after it.
        QTimer::singleShot(m_delayMs, this, [this, box, showing] {
            const auto it = m_pending.constFind(box);
            if (it == m_pending.constEnd() || it->second != showing)
                return;
            const QPointer<QMessageBox> guarded = it->first;
            m_pending.remove(box);
            if (guarded && guarded->isVisible())
                answer(guarded);
        });
    }
}

void ModalAnswerer::answer(QMessageBox *box)
{
    QAbstractButton *button = m_answer != QMessageBox::NoButton ? box->button(m_answer) : nullptr;
    if (!button)
        button = box->defaultButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    // Title and text are read before the click, because the click may close or delete the box.
    const QString title = box->windowTitle();
    const QString text = box->text();
    if (button)
        button->click();
    else
        box->reject();
    emit answered(title, text);
}
