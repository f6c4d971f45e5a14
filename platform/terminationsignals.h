#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// Ends the event loop in an orderly way when the system asks the process to
// terminate (SIGTERM, SIGINT, SIGHUP), so that the quit handlers run (a
// running training is stopped, the game told to stop, the FES boxes switched
// off) and the single-instance guard is released.
//
// The signals are blocked in every thread and read through a descriptor on
// the GUI thread. A thread that does not block them would take them, and the
// process would die of them without its quit handlers: so they are blocked
// before any thread exists (the xcb platform starts its event reader thread
// while the application object is built), and threads inherit the mask.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Call first thing in main, before the application object exists.
    // False when the signals could not be blocked.
    static bool block();
    // Call once, after the application object exists: watches the blocked
    // signals and quits the event loops when one arrives.
    static void install();
    // A termination was asked for; code that runs its own modal loop (the
    // login) checks it when the loop returns.
    static bool requested();

private:
    explicit TerminationSignals(int fd, QObject *parent);
    void slotSignalled();

    int m_fd;
    QSocketNotifier *m_notifier;
};

#endif // TERMINATIONSIGNALS_H
