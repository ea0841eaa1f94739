// Reading the desktop's levels and the moves along them; nothing here sends a message.
#include "DesktopWindows.h"

namespace {

// A level walked by GetWindow stops here even if windows churn under it in a ring.
constexpr size_t walkLimit = 200000;

// Each list begun takes the next number.
volatile LONG listsBegun = 0;

bool Stopped(const volatile LONG* stop) {
    return stop && *stop;
}

struct Collected {
    std::vector<HWND> windows;
    const volatile LONG* stop;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM into) {
    Collected& collected = *reinterpret_cast<Collected*>(into);
    if (Stopped(collected.stop)) return FALSE;
    collected.windows.push_back(window);
    return TRUE;
}

std::vector<HWND> MessageOnlyWindows(const volatile LONG* stop) {
    std::vector<HWND> windows;
    for (HWND window = FindWindowExW(HWND_MESSAGE, 0, 0, 0);
         window && windows.size() < walkLimit && !Stopped(stop);
         window = FindWindowExW(HWND_MESSAGE, window, 0, 0))
        windows.push_back(window);
    return windows;
}

std::vector<HWND> ChildrenOf(HWND parent, const volatile LONG* stop) {
    std::vector<HWND> windows;
    for (HWND window = GetWindow(parent, GW_CHILD);
         window && windows.size() < walkLimit && !Stopped(stop);
         window = GetWindow(window, GW_HWNDNEXT))
        windows.push_back(window);
    return windows;
}

} // namespace

std::vector<HWND> WindowsOfLevel(LevelKey level, const volatile LONG* stop) {
    if (level == desktopLevel) {
        // EnumWindows takes a snapshot of the level: windows that come and go meanwhile cannot
        // make it loop, as a walk with GetWindow can.
        Collected collected = {{}, stop};
        EnumWindows(CollectTopLevel, (LPARAM)&collected);
        return std::move(collected.windows);
    }
    if (level == MessageOnlyLevel()) return MessageOnlyWindows(stop);
    return ChildrenOf(level, stop);
}

LevelList ListLevel(LevelKey level, bool hiddenShown, const volatile LONG* stop) {
    LevelList list;
    list.level = level;
    list.hiddenShown = hiddenShown;
    list.sequence = InterlockedIncrement(&listsBegun);
    list.windows = WindowsOfLevel(level, stop);
    if (!hiddenShown) {
        size_t kept = 0;
        for (HWND window : list.windows) {
            if (Stopped(stop)) break;
            if (IsWindowVisible(window)) list.windows[kept++] = window;
        }
        list.windows.resize(kept);
    }
    list.complete = !Stopped(stop);
    return list;
}

LevelKey LevelOf(HWND window) {
    HWND parent = GetAncestor(window, GA_PARENT);
    if (!parent) return window;
    if (parent == GetDesktopWindow()) return desktopLevel;
    if (!GetAncestor(parent, GA_PARENT)) return MessageOnlyLevel();
    return parent;
}

std::vector<LevelKey> LevelsAbove(HWND window) {
    std::vector<LevelKey> levels;
    for (HWND at = window; at && levels.size() < 256;) {
        LevelKey level = LevelOf(at);
        if (level == at) return {};
        levels.insert(levels.begin(), level);
        if (level == desktopLevel || level == MessageOnlyLevel()) return levels;
        at = level;
    }
    return {};
}

HWND WindowAfterMove(HWND window, Move move) {
    switch (move) {
    case Move::Parent: {
        LevelKey level = LevelOf(window);
        return level == desktopLevel || level == MessageOnlyLevel() || level == window ? 0 : level;
    }
    case Move::FirstChild: return GetWindow(window, GW_CHILD);
    case Move::Next: return GetWindow(window, GW_HWNDNEXT);
    case Move::Previous: return GetWindow(window, GW_HWNDPREV);
    case Move::Owner: return GetWindow(window, GW_OWNER);
    }
    return 0;
}

DWORD ProcessOfWindow(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}
