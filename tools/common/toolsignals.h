#ifndef TOOLSIGNALS_H
#define TOOLSIGNALS_H

class QCoreApplication;

// SIGTERM, SIGINT and SIGHUP end a simulator's event loop, so that it closes
// its links (and windows) on the way out.
namespace ToolSignals {

// Blocks the three signals for every thread; call it before the application
// is created (a platform may start threads while it is built, and those must
// not take the signals either). False when they could not be blocked.
bool block();

// Reads the blocked signals through a descriptor and ends the event loop
// with exit code 0 when one arrives.
void quitOnSignals(QCoreApplication &app);

} // namespace ToolSignals

#endif // TOOLSIGNALS_H
