/*
 * Polls every 10 ms, with the timer owned by the dialog, until the dialog is the active modal
 * widget, then stops polling and runs the action once.
 */
#include "whenmodal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

void whenModal(QWidget *dialog, const std::function<void()> &action)
{
    auto *poll = new QTimer(dialog);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, action] {
        if (QApplication::activeModalWidget() != dialog)
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}
