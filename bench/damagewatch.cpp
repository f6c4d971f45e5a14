/*
 * Records when the X server sees pixels change and when top-level windows are mapped, timed on the
 * monotonic clock. The constructor opens a connection, checks for DAMAGE, asks for map and destroy
 * notices from the root's children, and puts a raw-rectangle damage object on every current child.
 * handle() turns each server event into an Event, following newly mapped windows as they appear.
 * collect() waits out a fixed span and returns everything seen. settle() calls collect()
 * repeatedly until a whole span passes with no events.
 */
#include "damagewatch.h"

#include "xserver.h"

#include <xcb/damage.h>

#include <QtGlobal>

#include <poll.h>

#include <cstdlib>
#include <ctime>

namespace {
// A text cursor is a line a few pixels wide.
constexpr int CursorWidth = 4;
}

DamageWatch::DamageWatch()
{
    m_connection = XServer::connectToDisplay(&m_root);
    // On any failure the object stays with m_valid false; the destructor still disconnects.
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present)
        return;
    // DAMAGE events are numbered from the extension's base, so handle() compares against this
    // value.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    xcb_damage_query_version_reply_t *version = xcb_damage_query_version_reply(
        m_connection, xcb_damage_query_version(m_connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr);
    // The DAMAGE protocol requires a version query before its other requests are used.
    if (!version)
        return;
    std::free(version);
    // New top-level windows are followed once they are mapped.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    followMapped();
    xcb_flush(m_connection);
    m_valid = true;
}

DamageWatch::~DamageWatch()
{
    // The server frees this connection's damage objects when it closes.
    xcb_disconnect(m_connection);
}

qint64 DamageWatch::nowNs()
{
    timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 2 s and 500 ns gives 2000000500.
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void DamageWatch::follow(xcb_window_t window)
{
    // The set keeps a window from getting a second damage object when it is mapped again.
    if (m_followed.contains(window))
        return;
    m_followed.insert(window);
    if (qEnvironmentVariableIsSet("BENCH_TAPS_TRACE"))
        qDebug("following window 0x%x", window);
    // Raw rectangles gives one notice per damaged rectangle, so handle() can filter by width.
    xcb_damage_create(m_connection, xcb_generate_id(m_connection), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
}

void DamageWatch::followMapped()
{
    // The root's children are the top-level windows, whether or not they are mapped now.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        follow(children[i]);
    std::free(tree);
}

void DamageWatch::handle(xcb_generic_event_t *event, QList<Event> &events)
{
    // Masking off the high bit treats events sent by other clients like real ones.
    const uint8_t type = event->response_type & 0x7f;
    // A window's number may come back with the next program's windows; its
    // damage object went with it.
    if (type == XCB_DESTROY_NOTIFY) {
        m_followed.remove(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
        return;
    }
    if (type == XCB_MAP_NOTIFY) {
        follow(reinterpret_cast<xcb_map_notify_event_t *>(event)->window);
        // Flushed at once so the new damage object exists before the window is first drawn.
        xcb_flush(m_connection);
        events << Event{nowNs(), true};
        return;
    }
    if (type != m_damageEvent)
        return;
    const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
    // Width 4 is dropped, width 5 is recorded.
    if (damage->area.width > CursorWidth)
        events << Event{nowNs(), false};
}

QList<DamageWatch::Event> DamageWatch::collect(int timeoutMs)
{
    QList<Event> drawn;
    const qint64 end = nowNs() + qint64(timeoutMs) * 1000000;
    while (true) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            handle(event, drawn);
            std::free(event);
        }
        // Integer milliseconds, so less than 1 ms left ends the wait. The loop always runs to the
        // deadline, even when events arrive early.
        const qint64 left = (end - nowNs()) / 1000000;
        if (left <= 0)
            break;
        pollfd fd = {xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&fd, 1, int(left));
    }
    return drawn;
}

void DamageWatch::settle(int quietMs, int limitMs)
{
    const qint64 end = nowNs() + qint64(limitMs) * 1000000;
    // The limit is checked only before each collect(), so this can run up to limitMs plus quietMs.
    // Events collected here are discarded, but windows mapped meanwhile are still followed.
    while (nowNs() < end && !collect(quietMs).isEmpty()) {
    }
}
