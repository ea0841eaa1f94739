// The calling thread's DPI awareness set to a window's own for a while, where Windows has it.
#pragma once

#include "Handles.h"

struct RestoreThreadDpiAwareness {
    void operator()(DPI_AWARENESS_CONTEXT previous) const;
};
// The thread's awareness before a switch, put back when it goes.
using ThreadDpiAwareness = UniqueHandle<DPI_AWARENESS_CONTEXT, RestoreThreadDpiAwareness>;

// Makes this thread count pixels as the window does. A window that Windows scales for its DPI
// (one of a program that is not per-monitor aware) draws into a device context of its own
// pixels, which are not the screen's; drawing into it or reading from it takes coordinates in
// that window's awareness. Before Windows 10 1607 nothing changes.
ThreadDpiAwareness TakeWindowDpiAwareness(HWND window);
