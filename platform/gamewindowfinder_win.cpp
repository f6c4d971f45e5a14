/*
 * Each method calls one Win32 window function, so Display is empty and no state is kept. The hang
 * timeout is ignored because the system judges hangs itself.
 */
#include "platform/gamewindowfinder.h"

#include <windows.h>

struct GameWindowFinder::Display
{
};

GameWindowFinder::GameWindowFinder() = default;
GameWindowFinder::~GameWindowFinder() = default;

WId GameWindowFinder::findWindow(const QString &className, const QString &title)
{
    // Matches the registered class name and the exact caption among top-level windows. Returns 0
    // when nothing matches.
    return WId(FindWindowW(reinterpret_cast<LPCWSTR>(className.utf16()), reinterpret_cast<LPCWSTR>(title.utf16())));
}

bool GameWindowFinder::isHung(WId window, int)
{
    return IsHungAppWindow(HWND(window));
}

bool GameWindowFinder::windowExists(WId window)
{
    return IsWindow(HWND(window));
}

qint64 GameWindowFinder::windowProcessId(WId window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(HWND(window), &pid);
    return qint64(pid);
}

void GameWindowFinder::keepOnConsoleExit(WId)
{
    // Nothing to arrange: the console hands the window back when it quits.
}

void GameWindowFinder::detachToDesktop(WId window)
{
    SetParent(HWND(window), nullptr);
}

void GameWindowFinder::showOnDesktop(WId window)
{
    ShowWindow(HWND(window), SW_SHOW);
}
