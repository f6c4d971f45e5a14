/*
 * Talks to the X server directly through xcb. The constructor connects and checks for XTEST;
 * mappedStack and topmost read the root's children; tap and swipe send fake pointer input, which
 * the server routes like real input. Every request goes over the one connection opened in the
 * constructor and closed in the destructor.
 */
#include "xserver.h"

#include <xcb/xtest.h>

#include <cstdlib>

xcb_connection_t *XServer::connectToDisplay(xcb_window_t *root)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    // On error the connection is still returned so the caller can check it and disconnect it; root
    // is then left unchanged.
    if (xcb_connection_has_error(connection))
        return connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps the iterator to the screen xcb_connect reported: display :0.1 gives screenNumber 1 and
    // one step.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    *root = screens.data->root;
    return connection;
}

XServer::XServer()
{
    m_connection = connectToDisplay(&m_root);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_test_get_version_reply_t *version =
        xcb_test_get_version_reply(m_connection, xcb_test_get_version(m_connection, 2, 2), nullptr);
    m_valid = version != nullptr;
    std::free(version);
}

XServer::~XServer()
{
    xcb_disconnect(m_connection);
}

QList<WId> XServer::mappedStack() const
{
    QList<WId> stack;
    // QueryTree lists children from the bottom of the stacking order to the top, so the last
    // viewable one is the topmost.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return stack;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
        // Unmapped windows are skipped, and so is a child whose attributes request fails, such as
        // one destroyed in the meantime.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            stack << WId(children[i]);
        std::free(attributes);
    }
    std::free(tree);
    return stack;
}

WId XServer::topmost() const
{
    const QList<WId> stack = mappedStack();
    // 0 when no child of the root is mapped.
    return stack.isEmpty() ? 0 : stack.last();
}

void XServer::swipe(const QPoint &from, const QPoint &to, int durationMs)
{
    constexpr int Steps = 12;
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(from.x()),
                        qint16(from.y()), 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // The server waits the given milliseconds before each step, as a finger moves.
    for (int step = 1; step <= Steps; ++step) {
        // Integer steps: from (0,0) to (120,0) moves 10 pixels at each of the 12 steps, and step
        // 12 lands exactly on the target.
        const QPoint at = from + (to - from) * step / Steps;
        // The delay is durationMs / 12, so 600 ms gives 50 ms per step; anything below 12 ms
        // rounds down to no delay.
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, uint32_t(durationMs / Steps), m_root,
                            qint16(at.x()), qint16(at.y()), 0);
    }
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Without the flush the requests stay in xcb's buffer and nothing reaches the server until a
    // later request.
    xcb_flush(m_connection);
}

void XServer::tap(const QPoint &global)
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, qint16(global.x()),
                        qint16(global.y()), 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}
