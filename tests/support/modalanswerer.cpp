#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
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
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box || !box->isVisible() || m_pending.contains(box))
            continue;
        m_seen.append({box->windowTitle(), box->text(), box->standardButtons()});
        m_pending.append(box);
        QPointer<QMessageBox> guarded(box);
        QTimer::singleShot(m_delayMs, this, [this, guarded, box] {
            m_pending.removeAll(box);
            if (guarded)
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
    const QString title = box->windowTitle();
    const QString text = box->text();
    if (button)
        button->click();
    else
        box->reject();
    emit answered(title, text);
}
