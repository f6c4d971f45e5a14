/*
 * Keeps one raiser, parented to the application and filtering all of its events. The raiser raises
 * and activates each dialog window as it is shown, and raises the dialogs listed by keepAbove
 * again after other windows appear. raiseShownDialogs is a static pass over the top-level widgets
 * for callers that have just raised a window of their own.
 */
#include "app/dialograiser.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

DialogRaiser::DialogRaiser(QObject *parent)
    : QObject(parent)
{
}

DialogRaiser *DialogRaiser::instance()
{
    // The QPointer turns null if the raiser is deleted, so a later call installs a new one. With
    // no application yet, null is returned and keepAbove does nothing.
    static QPointer<DialogRaiser> installed;
    QCoreApplication *application = QCoreApplication::instance();
    if (!installed && application) {
        installed = new DialogRaiser(application);
        application->installEventFilter(installed);
    }
    return installed;
}

void DialogRaiser::install()
{
    instance();
}

void DialogRaiser::keepAbove(QWidget *dialog)
{
    DialogRaiser *raiser = instance();
    // Duplicates are skipped, so each dialog is listed once.
    if (raiser && dialog && !raiser->m_keptAbove.contains(dialog))
        raiser->m_keptAbove.append(dialog);
}

void DialogRaiser::raiseKeptAbove()
{
    // Drops the entries whose dialogs have been deleted before the list is walked.
    m_keptAbove.removeAll(QPointer<QWidget>());
    for (QWidget *dialog : qAsConst(m_keptAbove)) {
        if (dialog->isVisible()) {
            dialog->raise();
            dialog->activateWindow();
        }
    }
}

bool DialogRaiser::isDialogWindow(const QWidget *widget)
{
    return widget->isWindow() && widget->windowType() == Qt::Dialog;
}

void DialogRaiser::raiseShownDialogs()
{
    // The modal widget is left out of the loop and raised last, so it ends up above the other
    // dialogs.
    QWidget *modal = QApplication::activeModalWidget();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != modal && widget->isVisible() && isDialogWindow(widget))
            widget->raise();
    }
    if (modal && modal->isVisible() && isDialogWindow(modal))
        modal->raise();
}

// The show event comes before the window is mapped: the raise puts it on top
// of its siblings, and the activation waits for the map. A dialog kept above
// others is raised again once a later window has been mapped.
bool DialogRaiser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    if (isDialogWindow(widget)) {
        widget->raise();
        widget->activateWindow();
    }
    const Qt::WindowType type = widget->windowType();
    // Only a window that is not application-modal and is not itself kept above triggers the
    // re-raise. It is queued so that it runs after this show has been handled.
    if ((type == Qt::Window || type == Qt::Dialog) && widget->windowModality() != Qt::ApplicationModal
        && !m_keptAbove.contains(widget) && !m_keptAbove.isEmpty())
        QMetaObject::invokeMethod(this, &DialogRaiser::raiseKeptAbove, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}
