#ifndef XSTRUCTURELOG_H
#define XSTRUCTURELOG_H

#include <QList>
#include <QString>
#include <QWindow>

#include <xcb/xcb.h>

// What the X server reports about windows' structure under the windows a test
// watches (their children created, mapped, unmapped, reparented, destroyed),
// through a connection of its own, in the server's order. It is how a person
// would see a window flash: a map on the root shows the window over
// everything until it is unmapped again.
//
// Make it before the programs whose windows it follows: a client that
// connects takes the lowest free slot of the server, and so the window ids of
// the client that had it before.
class XStructureLog
{
public:
    struct Event
    {
        // XCB_CREATE_NOTIFY, XCB_MAP_NOTIFY, XCB_UNMAP_NOTIFY,
        // XCB_REPARENT_NOTIFY or XCB_DESTROY_NOTIFY.
        int type = 0;
        WId window = 0;
        // Where it happened: the watched window it was reported for.
        WId where = 0;
        // A reparent's new parent.
        WId parent = 0;
    };

    XStructureLog();
    ~XStructureLog();
    XStructureLog(const XStructureLog &) = delete;
    XStructureLog &operator=(const XStructureLog &) = delete;

    bool isValid() const { return m_connection != nullptr; }
    WId root() const { return m_root; }

    // Reports the structure of the window's children from now on.
    void watch(WId window);
    // Takes what the server has reported up to now: everything the server did
    // before this call reached it.
    void read();
    void clear() { m_events.clear(); }

    // The events of one window, in order.
    QList<Event> events(WId window) const;
    // The window's events as text, for failure messages: "map@root unmap@root
    // reparent>0x400003 map@0x400003".
    QString describe(WId window) const;

private:
    xcb_connection_t *m_connection = nullptr;
    WId m_root = 0;
    QList<Event> m_events;
};

#endif // XSTRUCTURELOG_H
