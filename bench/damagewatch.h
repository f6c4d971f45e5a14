#ifndef DAMAGEWATCH_H
#define DAMAGEWATCH_H

#include <QList>
#include <QSet>

#include <xcb/xcb.h>

// What the X server sees being drawn: a connection of its own that follows
// every top-level window (those mapped later too) with the DAMAGE extension
// and notes when pixels change, on the monotonic clock. Changes no wider than
// a text cursor are left out, so that a blinking cursor does not count.
class DamageWatch
{
public:
    DamageWatch();
    ~DamageWatch();
    DamageWatch(const DamageWatch &) = delete;
    DamageWatch &operator=(const DamageWatch &) = delete;

    struct Event
    {
        qint64 at = 0;       // ns, monotonic clock
        bool mapped = false; // a window was mapped (else: drawn)
    };

    bool isValid() const { return m_valid; }
    // Reads what the server tells until timeoutMs have passed: when windows
    // were drawn, and when new ones were mapped.
    QList<Event> collect(int timeoutMs);
    // Waits until nothing was drawn for quietMs (at most limitMs).
    void settle(int quietMs, int limitMs);

    static qint64 nowNs();

private:
    void follow(xcb_window_t window);
    void followMapped();
    void handle(xcb_generic_event_t *event, QList<Event> &events);

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    uint8_t m_damageEvent = 0;
    QSet<xcb_window_t> m_followed;
    bool m_valid = false;
};

#endif // DAMAGEWATCH_H
