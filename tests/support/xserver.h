#ifndef XSERVER_H
#define XSERVER_H

#include <QList>
#include <QPoint>
#include <QWindow>

#include <xcb/xcb.h>

// A connection of its own to the X server: the stacking order of the top-level
// windows, and a tap as fake pointer input (XTEST), delivered by the server to
// whichever window is on top at that point, as a person's tap would be.
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Connected, with the XTEST extension.
    bool isValid() const { return m_valid; }

    // The root's mapped children, from the bottom of the stack to its top.
    QList<WId> mappedStack() const;
    WId topmost() const;

    void tap(const QPoint &global);

    // A connection of its own to the display ($DISPLAY) and its screen's root
    // window; check it with xcb_connection_has_error.
    static xcb_connection_t *connectToDisplay(xcb_window_t *root);
    // A finger pressed at from, moved to to over durationMs, and lifted.
    void swipe(const QPoint &from, const QPoint &to, int durationMs);

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    bool m_valid = false;
};

#endif // XSERVER_H
