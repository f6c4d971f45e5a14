#ifndef WAITMS_H
#define WAITMS_H

// Waits the given number of milliseconds while the application keeps handling
// its events (timers, sockets, painting), in slices of at most 100 ms. A zero
// or negative time returns after handling what is pending.
void waitMs(int ms);

#endif // WAITMS_H
