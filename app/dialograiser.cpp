#include "app/dialograiser.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

DialogRaiser::DialogRaiser(QObject *parent)
    : QObject(parent)
{
}

void DialogRaiser::install()
{
    static QPointer<DialogRaiser> installed;
    QCoreApplication *application = QCoreApplication::instance();
    if (installed || !application)
        return;
    installed = new DialogRaiser(application);
    application->installEventFilter(installed);
}

bool DialogRaiser::isDialogWindow(const QWidget *widget)
{
    return widget->isWindow() && widget->windowType() == Qt::Dialog;
}

void DialogRaiser::raiseShownDialogs()
{
    QWidget *modal = QApplication::activeModalWidget();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != modal && widget->isVisible() && isDialogWindow(widget))
            widget->raise();
    }
    if (modal && modal->isVisible() && isDialogWindow(modal))
        modal->raise();
}

// The show event comes before the window is mapped: the raise puts it on top
// of its siblings, and the activation waits for the map.
bool DialogRaiser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (isDialogWindow(widget)) {
            widget->raise();
            widget->activateWindow();
        }
    }
    return QObject::eventFilter(watched, event);
}
