/*
 * Records the X server's structure notifications for watched windows over a connection of its own.
 * watch selects SubstructureNotify on a window; read forces a round trip and drains the queued
 * events into m_events; events and describe filter and format them for one window. Synthetic
 * events, and every type other than the five it decodes, are dropped, so m_events holds only what
 * the server itself reported, in the server's order.
 */
#include "xstructurelog.h"

#include <QStringList>

#include <cstdlib>

namespace {

XStructureLog::Event eventFrom(const xcb_generic_event_t *generic)
{
    XStructureLog::Event event;
    // The top bit of response_type marks an event sent by a client; masking it off leaves the
    // plain event code.
    event.type = generic->response_type & 0x7f;
    switch (event.type) {
    case XCB_CREATE_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_create_notify_event_t *>(generic);
        event.window = e->window;
        event.where = e->parent;
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_map_notify_event_t *>(generic);
        event.window = e->window;
        // With substructure notification, event is the window whose selection produced the report,
        // that is, the watched parent.
        event.where = e->event;
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_unmap_notify_event_t *>(generic);
        event.window = e->window;
        event.where = e->event;
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_reparent_notify_event_t *>(generic);
        event.window = e->window;
        event.where = e->event;
        event.parent = e->parent;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *e = reinterpret_cast<const xcb_destroy_notify_event_t *>(generic);
        event.window = e->window;
        event.where = e->event;
        break;
    }
    default:
        // Any other type becomes 0, which read discards.
        event.type = 0;
        break;
    }
    return event;
}

QString typeName(int type)
{
    switch (type) {
    case XCB_CREATE_NOTIFY: return QStringLiteral("create");
    case XCB_MAP_NOTIFY: return QStringLiteral("map");
    case XCB_UNMAP_NOTIFY: return QStringLiteral("unmap");
    case XCB_REPARENT_NOTIFY: return QStringLiteral("reparent");
    case XCB_DESTROY_NOTIFY: return QStringLiteral("destroy");
    default: return QStringLiteral("?");
    }
}

} // namespace

XStructureLog::XStructureLog()
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        // A failed connection still has to be disconnected to be freed; m_connection stays null,
        // so isValid is false.
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
}

XStructureLog::~XStructureLog()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void XStructureLog::watch(WId window)
{
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // A checked request: waiting for its error means the selection is in force before watch
    // returns. Any error is freed without being reported.
    xcb_generic_error_t *error = xcb_request_check(
        m_connection, xcb_change_window_attributes_checked(m_connection, xcb_window_t(window), XCB_CW_EVENT_MASK, &mask));
    std::free(error);
}

// A round trip: the reply comes after every event the server made before it
// took the request.
void XStructureLog::read()
{
    // The reply is freed unread; it only serves to make every earlier event arrive first.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // xcb_poll_for_event never blocks, so the loop ends once the queue is empty.
    while (xcb_generic_event_t *generic = xcb_poll_for_event(m_connection)) {
        // Sent by clients (a toolkit tells the window manager of a hide this
        // way); only what the server did counts.
        const bool synthetic = generic->response_type & 0x80;
        const Event event = eventFrom(generic);
        // The raw event is freed right after decoding, and only the copied fields are kept.
        std::free(generic);
        if (!synthetic && event.type != 0)
            m_events << event;
    }
}

QList<XStructureLog::Event> XStructureLog::events(WId window) const
{
    QList<Event> found;
    for (const Event &event : m_events) {
        if (event.window == window)
            found << event;
    }
    return found;
}

QString XStructureLog::describe(WId window) const
{
    auto place = [this](WId id) {
        // For example, the root is shown as root, and window 4194307 as 0x400003.
        return id == m_root ? QStringLiteral("root") : QStringLiteral("0x%1").arg(id, 0, 16);
    };
    QStringList parts;
    for (const Event &event : events(window)) {
        QString part = typeName(event.type) + QLatin1Char('@') + place(event.where);
        // A reparent also names the new parent, as in reparent@root>0x400003.
        if (event.type == XCB_REPARENT_NOTIFY)
            part += QLatin1Char('>') + place(event.parent);
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}
