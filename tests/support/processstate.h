#ifndef PROCESSSTATE_H
#define PROCESSSTATE_H

#include <QtGlobal>

// Whether a process has ended: it is gone, or left as a zombie nobody has
// reaped yet (a detached process whose new parent does not reap).
bool isProcessGone(qint64 pid);

#endif // PROCESSSTATE_H
