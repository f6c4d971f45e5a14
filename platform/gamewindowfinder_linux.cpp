/*
 * Talks to the X server over a connection of its own, which Display::open sets up on the first
 * call that needs it and which closes with the finder. findWindow lists the root's children and
 * fetches all their class and title properties in one batch. It then searches inside the
 * class-less frames that a reparenting window manager adds. isHung sends a _NET_WM_PING message
 * and polls this connection for the echo. The three static methods use Qt's own connection
 * instead, because the save set belongs to the connection that owns the console's windows.
 */
#include "platform/gamewindowfinder.h"

#include "app/logcategories.h"

#include <QElapsedTimer>
#include <QThread>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// XCB replies are allocated with malloc and must be freed by the caller, so Reply hands them to
// unique_ptr with free as the deleter.
template<typename T>
struct FreeDeleter
{
    void operator()(T *p) const { std::free(p); }
};
template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// Creates the atom when the server lacks it, since only_if_exists is 0. A failed request yields
// XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Only 8-bit properties are read as text. A missing reply or a 16- or 32-bit property gives an
// empty array.
QByteArray propertyBytes(xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 8)
        return QByteArray();
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
}

// WM_CLASS holds "instance\0class\0".
QString classPart(const QByteArray &wmClass)
{
    // For example, "game\0Game\0" splits into "game", "Game" and an empty tail, giving "Game". A
    // value without a NUL gives one part and an empty class.
    const QList<QByteArray> parts = wmClass.split('\0');
    return parts.size() > 1 ? QString::fromLatin1(parts.at(1)) : QString();
}

} // namespace

// Holds the connection, the screen's root window and the needed atoms, all set by open. The other
// members assume that open has succeeded.
struct GameWindowFinder::Display
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t wmProtocols = XCB_ATOM_NONE;
    xcb_atom_t netWmPing = XCB_ATOM_NONE;
    xcb_atom_t netWmPid = XCB_ATOM_NONE;

    ~Display()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    // Returns at once when already connected. A failed connection is discarded, so a later call
    // tries again.
    bool open()
    {
        if (connection)
            return true;
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        // xcb_connect stores the default screen's index here. The loop below steps through the
        // setup's screen list that many times to reach its root.
        int screenNumber = 0;
        xcb_connection_t *opened = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(opened)) {
            xcb_disconnect(opened);
            qCWarning(lcPlatform) << "game window lookup: cannot reach the X display";
            return false;
        }
        connection = opened;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        root = screens.data->root;
        netWmName = internAtom(connection, "_NET_WM_NAME");
        utf8String = internAtom(connection, "UTF8_STRING");
        wmProtocols = internAtom(connection, "WM_PROTOCOLS");
        netWmPing = internAtom(connection, "_NET_WM_PING");
        netWmPid = internAtom(connection, "_NET_WM_PID");
        return true;
    }

    // Returns the children in stacking order, bottom-most first. When the query fails, for example
    // because the window is gone, the list is empty.
    std::vector<xcb_window_t> children(xcb_window_t parent) const
    {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr));
        if (!tree)
            return {};
        const xcb_window_t *first = xcb_query_tree_children(tree.get());
        return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
    }

    // hasClass separates a window that has WM_CLASS from one that has none, even when its class
    // part is empty. findWindow uses it to recognise frames.
    struct Identity
    {
        bool hasClass = false;
        QString className;
        QString title;
    };

    // Class and title of each window; the properties of all of them are
    // asked for at once.
    std::vector<Identity> identities(const std::vector<xcb_window_t> &windows) const
    {
        struct Cookies
        {
            xcb_get_property_cookie_t wmClass, netName, name;
        };
        std::vector<Cookies> cookies;
        cookies.reserve(windows.size());
        // Every request goes out before any reply is awaited, so the whole batch costs about one
        // round trip. Each value is capped at 1024 four-byte units.
        for (xcb_window_t window : windows) {
            cookies.push_back({
                xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024),
                xcb_get_property(connection, 0, window, netWmName, utf8String, 0, 1024),
                xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            });
        }
        std::vector<Identity> result(windows.size());
        for (size_t i = 0; i < windows.size(); ++i) {
            const Reply<xcb_get_property_reply_t> wmClass(
                xcb_get_property_reply(connection, cookies[i].wmClass, nullptr));
            const Reply<xcb_get_property_reply_t> netName(
                xcb_get_property_reply(connection, cookies[i].netName, nullptr));
            const Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(connection, cookies[i].name, nullptr));
            // A reply of type NONE means the property is absent. A WM_CLASS of another type still
            // counts as present, though it reads as an empty class.
            result[i].hasClass = wmClass && wmClass->type != XCB_ATOM_NONE;
            result[i].className = classPart(propertyBytes(wmClass.get()));
            const QByteArray netTitle = propertyBytes(netName.get());
            // _NET_WM_NAME is read as UTF-8. When it is missing or empty, WM_NAME of any type is
            // used and read as Latin-1.
            result[i].title = !netTitle.isEmpty() ? QString::fromUtf8(netTitle)
                                                  : QString::fromLatin1(propertyBytes(name.get()));
        }
        return result;
    }

    // At most 64 atoms are read. A missing property, or one that is not 32-bit, counts as not
    // taking pings.
    bool takesPings(xcb_window_t window) const
    {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, wmProtocols, XCB_ATOM_ATOM, 0, 64), nullptr));
        if (!reply || reply->format != 32)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            if (atoms[i] == netWmPing)
                return true;
        }
        return false;
    }

    // Event selections are per client, so replacing this connection's mask on the root leaves
    // other clients' masks untouched.
    void selectOnRoot(uint32_t mask) const
    {
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }

    void drainEvents() const
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            std::free(event);
    }

    // The top bit of response_type marks events sent by SendEvent, as a pong is, so that bit is
    // masked off. A pong carries the same protocol atom and stamp, with the pinged window in the
    // third slot.
    bool isPong(const xcb_generic_event_t *event, xcb_window_t window, uint32_t stamp) const
    {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        return message->type == wmProtocols && message->data.data32[0] == netWmPing
               && message->data.data32[1] == stamp && message->data.data32[2] == window;
    }

    // XCB has no blocking wait with a timeout, so this drains the queue and then sleeps 5 ms,
    // repeating until timeoutMs passes. A broken connection ends the wait as unanswered.
    bool waitForPong(xcb_window_t window, uint32_t stamp, int timeoutMs) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                const bool pong = isPong(event, window, stamp);
                std::free(event);
                if (pong)
                    return true;
            }
            if (xcb_connection_has_error(connection))
                return false;
            QThread::msleep(5);
        }
        return false;
    }
};

GameWindowFinder::GameWindowFinder()
    : m_display(std::make_unique<Display>())
{
}

GameWindowFinder::~GameWindowFinder() = default;

// Direct children of the root are checked before any frame's children, so such a window wins over
// one found inside a frame. Matching is exact and case-sensitive. Returns 0 when there is no
// display.
WId GameWindowFinder::findWindow(const QString &className, const QString &title)
{
    if (!m_display->open())
        return 0;
    const std::vector<xcb_window_t> topLevel = m_display->children(m_display->root);
    const std::vector<Display::Identity> identities = m_display->identities(topLevel);
    std::vector<xcb_window_t> frames;
    for (size_t i = 0; i < topLevel.size(); ++i) {
        if (identities[i].className == className && identities[i].title == title)
            return WId(topLevel[i]);
        // A reparenting window manager puts each client window into a frame
        // of its own, which is no client window (it has no class). Windows
        // embedded into a client's window are not top-level windows.
        if (!identities[i].hasClass)
            frames.push_back(topLevel[i]);
    }
    // Only one level below each frame is searched. Each frame costs a tree query and one batch of
    // property requests.
    for (xcb_window_t frame : frames) {
        const std::vector<xcb_window_t> clients = m_display->children(frame);
        const std::vector<Display::Identity> clientIdentities = m_display->identities(clients);
        for (size_t i = 0; i < clients.size(); ++i) {
            if (clientIdentities[i].className == className && clientIdentities[i].title == title)
                return WId(clients[i]);
        }
    }
    return 0;
}

// Returns false (not hung) when there is no display, the window is gone or it does not list
// _NET_WM_PING.
bool GameWindowFinder::isHung(WId window, int timeoutMs)
{
    if (!m_display->open() || !windowExists(window) || !m_display->takesPings(xcb_window_t(window)))
        return false;
    // The stamp is shared by all finders in the process and is bumped on every ping. A late echo
    // of an earlier ping then fails isPong's stamp check.
    static uint32_t stamp = 0;
    ++stamp;
    m_display->drainEvents();
    // The client answers on the root window, to the clients that watch its
    // structure or substructure (toolkits differ in the mask they use).
    m_display->selectOnRoot(XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    // Sent to the window with an empty event mask, the message reaches the window's owner. That
    // client echoes it to the root window with the same data.
    xcb_client_message_event_t ping;
    std::memset(&ping, 0, sizeof ping);
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = xcb_window_t(window);
    ping.type = m_display->wmProtocols;
    ping.data.data32[0] = m_display->netWmPing;
    ping.data.data32[1] = stamp;
    ping.data.data32[2] = xcb_window_t(window);
    xcb_send_event(m_display->connection, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&ping));
    xcb_flush(m_display->connection);
    const bool answered = m_display->waitForPong(xcb_window_t(window), stamp, timeoutMs);
    // Drops the root selection and discards whatever arrived meanwhile.
    m_display->selectOnRoot(XCB_EVENT_MASK_NO_EVENT);
    m_display->drainEvents();
    return !answered;
}

// A reply means the window exists. An error means it does not, and the error is freed.
bool GameWindowFinder::windowExists(WId window)
{
    if (!m_display->open() || window == 0)
        return false;
    xcb_connection_t *connection = m_display->connection;
    xcb_generic_error_t *error = nullptr;
    const Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window)), &error));
    std::free(error);
    return bool(reply);
}

// Reads a single 32-bit CARDINAL. Returns 0 when the property is missing, has another format or
// holds fewer than four bytes.
qint64 GameWindowFinder::windowProcessId(WId window)
{
    if (!m_display->open() || window == 0)
        return 0;
    xcb_connection_t *connection = m_display->connection;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(window), m_display->netWmPid, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < int(sizeof(uint32_t)))
        return 0;
    return qint64(*static_cast<const uint32_t *>(xcb_get_property_value(reply.get())));
}

// Once the window is in the save set of Qt's connection, the server reparents it to the root when
// that connection closes, instead of destroying it.
void GameWindowFinder::keepOnConsoleExit(WId window)
{
    if (!QX11Info::isPlatformX11() || window == 0)
        return;
    xcb_connection_t *connection = QX11Info::connection();
    xcb_change_save_set(connection, XCB_SET_MODE_INSERT, xcb_window_t(window));
    xcb_flush(connection);
}

// Takes the window out of the save set and reparents it to the root at 0,0. Deleting the container
// afterwards no longer destroys it.
void GameWindowFinder::detachToDesktop(WId window)
{
    if (!QX11Info::isPlatformX11() || window == 0)
        return;
    xcb_connection_t *connection = QX11Info::connection();
    xcb_change_save_set(connection, XCB_SET_MODE_DELETE, xcb_window_t(window));
    xcb_reparent_window(connection, xcb_window_t(window), xcb_window_t(QX11Info::appRootWindow()), 0, 0);
    xcb_flush(connection);
}

void GameWindowFinder::showOnDesktop(WId window)
{
    if (!QX11Info::isPlatformX11() || window == 0)
        return;
    xcb_connection_t *connection = QX11Info::connection();
    xcb_map_window(connection, xcb_window_t(window));
    xcb_flush(connection);
}
