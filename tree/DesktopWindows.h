// The desktop's windows as the tree shows them: each level in Z-order, the hierarchy's moves, and
// the texts a line is made of, all read without sending the windows a message.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// The key of a level of the tree: a window for its children, 0 for the desktop's top-level
// windows, HWND_MESSAGE for the message-only windows.
using LevelKey = HWND;
constexpr LevelKey desktopLevel = 0;
inline LevelKey MessageOnlyLevel() {
    return HWND_MESSAGE;
}

// The windows of a level in Z-order, topmost first, hidden ones included; cut short when *stop
// becomes nonzero meanwhile.
std::vector<HWND> WindowsOfLevel(LevelKey level, const volatile LONG* stop = nullptr);

// A level as the tree shows it, read at one moment: its windows in Z-order (the hidden ones left
// out unless they are shown). Lists are numbered in the order they were begun on any thread, so
// that one begun before another that is already shown can be told and dropped.
struct LevelList {
    LevelKey level = desktopLevel;
    bool hiddenShown = true;
    LONG sequence = 0;
    bool complete = true; // false when it was cut short
    std::vector<HWND> windows;
};
LevelList ListLevel(LevelKey level, bool hiddenShown, const volatile LONG* stop = nullptr);
// The level a window stands on now: its parent, the desktop or the message-only level; the
// desktop's own window stands on none and gives itself.
LevelKey LevelOf(HWND window);
// The levels from the top down to the window's own (the desktop or message-only level first,
// the window's parent last).
std::vector<LevelKey> LevelsAbove(HWND window);

// Where the tree's keys go from a window, as Win32 names them: its parent (none for a top-level
// window), its first child, the next and the previous window of its level, and its owner.
enum class Move { Parent, FirstChild, Next, Previous, Owner };
HWND WindowAfterMove(HWND window, Move move);

DWORD ProcessOfWindow(HWND window);
