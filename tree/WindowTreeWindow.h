// The Windows window: a tree of every window of the desktop, kept true while it is open, with a
// find box; the line chosen becomes Tvix's target.
#pragma once

#include "core/TrackingState.h"
#include "settings/SettingsStore.h"
#include <windows.h>

// What the program gives the window: its owner, the tracking it follows while spying, and the
// way to make a window the target with tracking frozen (the tree calls nothing above itself).
struct WindowTreeHost {
    HINSTANCE instance;
    HWND owner;
    const TrackingState* tracking;
    void (*chooseTarget)(HWND window);
};

// Opens the window, or brings it forward when it is open.
void OpenWindowTree(const WindowTreeHost& host, DWORD language, const char* numberFormat);
// The language and the handle notation in force; the open window is relabelled and redrawn.
void ApplyWindowTreeSettings(DWORD language, const char* numberFormat);
// Closes it, keeping its size and place in the settings key; what the key said, for the caller
// to tell (none when it was not open).
StoreReport CloseWindowTree();
// The window while it is open, else 0.
HWND WindowTreeDialog();
