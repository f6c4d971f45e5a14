#ifndef GAMEWINDOWFINDER_H
#define GAMEWINDOWFINDER_H

#include <QString>
#include <QWindow>

#include <memory>

// Finds a game's top-level window by its window class and exact title, tells
// whether it answers, and hands an embedded window back to the desktop.
//
// On X11 the class is the class part of WM_CLASS and the title is
// _NET_WM_NAME (or WM_NAME); top-level windows are the root window's children
// and, under a reparenting window manager, their children. A window answers
// when it replies to the _NET_WM_PING protocol within the timeout; one that
// does not take part in that protocol counts as answering.
class GameWindowFinder
{
public:
    static constexpr int HungTimeoutMs = 250;

    GameWindowFinder();
    ~GameWindowFinder();

    // The first matching window; 0 when there is none (or no display).
    WId findWindow(const QString &className, const QString &title);
    // True when the window does not answer within timeoutMs.
    bool isHung(WId window, int timeoutMs = HungTimeoutMs);
    bool windowExists(WId window);
    // The process that owns the window, as the window says (_NET_WM_PID on
    // X11); 0 when it does not say.
    qint64 windowProcessId(WId window);

    // Through the console's own display connection: a window embedded into
    // one of the console's windows survives the console ending without
    // handing it back (it returns to the desktop).
    static void keepOnConsoleExit(WId window);
    // Handing an embedded window back to the desktop takes two steps around
    // the deletion of its container: detach it before (so that it is not
    // destroyed with the container), show it after (deleting the wrapper
    // hides it).
    static void detachToDesktop(WId window);
    static void showOnDesktop(WId window);

private:
    struct Display;
    std::unique_ptr<Display> m_display;
};

#endif // GAMEWINDOWFINDER_H
