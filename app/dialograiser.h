#ifndef DIALOGRAISER_H
#define DIALOGRAISER_H

#include <QList>
#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

// Without a window manager (a kiosk PC, Xvfb) showing a window neither raises
// it nor gives it the keyboard: a dialog shown again keeps its old place in
// the stacking order, under the run page laid over the game since, and the
// operator's taps land on the run page. Once installed, every dialog window
// of the application (prompts, safety dialogs, reports, message and file
// boxes) is raised and activated each time it is shown, as a window manager
// would. Windows that are not dialogs (the main window, the run page, the
// game host, the waiting screen) keep the stacking the main window gives them.
class DialogRaiser : public QObject
{
    Q_OBJECT
public:
    // Installs the raiser on the application once; later calls do nothing.
    static void install();
    // Raises the dialogs that are up over every other window, the modal one
    // on top; for whoever has just raised a window of its own over them.
    static void raiseShownDialogs();
    // Keeps an application-modal dialog shown without a modal loop (a box that
    // blocks the windows behind it while the code goes on) above every window
    // shown after it, unless that window is application-modal itself and so
    // takes the input from it. Installs the raiser when it is not yet.
    static void keepAbove(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogRaiser(QObject *parent);
    static DialogRaiser *instance();
    static bool isDialogWindow(const QWidget *widget);
    void raiseKeptAbove();

    QList<QPointer<QWidget>> m_keptAbove;
};

#endif // DIALOGRAISER_H
