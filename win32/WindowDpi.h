// A window's DPI, its DPI awareness and the DPI of the monitor it is on, through calls of
// Windows 8.1 and 10 found at run time, so that the program still starts on Windows 7.
#pragma once

#include <windows.h>
#include "Reason.h"

enum class DpiAwareness { Unaware, System, PerMonitor, PerMonitorV2 };

struct WindowDpi {
    Fact<UINT> window;            // the DPI the window draws at (96 for an unaware one)
    Fact<DpiAwareness> awareness; // how the window's thread said it handles DPI
    Fact<UINT> monitor;           // the effective DPI of the monitor most of it is on
};

// Where the awareness comes from: user32's calls of Windows 10 1607, or stand-ins in tests. A
// null call is one this version of Windows does not provide.
struct AwarenessSource {
    DPI_AWARENESS_CONTEXT(WINAPI* ofWindow)(HWND);
    DPI_AWARENESS(WINAPI* awarenessOf)(DPI_AWARENESS_CONTEXT);
    BOOL(WINAPI* equal)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
};
const AwarenessSource& SystemAwarenessSource();

// The window's awareness from the source: WindowGone when the window has none.
Fact<DpiAwareness> ReadDpiAwareness(HWND window, const AwarenessSource& source);
// All three, from the system's calls; each WindowGone when the window is gone.
WindowDpi ReadWindowDpi(HWND window);
