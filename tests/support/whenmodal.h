#ifndef WHENMODAL_H
#define WHENMODAL_H

#include <functional>

class QWidget;

// Runs the action once the dialog is up in its own modal loop (the dialog is
// the active modal widget); tests use it to press a dialog's buttons while the
// code under test waits in exec().
void whenModal(QWidget *dialog, const std::function<void()> &action);

#endif // WHENMODAL_H
