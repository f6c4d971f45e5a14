#ifndef TERMINATIONSIGNALS_H
#define TERMINATIONSIGNALS_H

#include <QObject>

class QSocketNotifier;

// Ends the event loop in an orderly way when the system asks the process to
// terminate (SIGTERM, SIGINT, SIGHUP), so that the quit handlers run (the FES
// boxes are switched off) and the single-instance guard is released.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Call once, after the application object exists.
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
