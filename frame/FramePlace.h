// Where the selection frame lies on a window: its bounds and shape in the screen's own pixels, and
// its width for the monitor's DPI.
#pragma once

#include "win32/Handles.h"

// The frame is frameWidth pixels wide at 96 DPI, and as much wider as the monitor's DPI is.
constexpr int frameWidth = 5;
constexpr COLORREF frameColor = RGB(0, 0, 0);
int FrameWidthForDpi(UINT dpi);

// What the frame's place is read from. The system's answers by default; a test puts in its own.
struct FrameSources {
    // The visible bounds of a top-level window as the compositor reports them, in the screen's
    // pixels; false where it reports none (no composition, Windows 7 without it, Wine).
    bool (*visibleBounds)(HWND window, RECT* bounds);
    // The DPI of the monitor that shows most of the window.
    UINT (*monitorDpi)(HWND window);
    // True for a top-level window the compositor keeps off the screen although it is visible
    // (on another virtual desktop, a suspended store app).
    bool (*cloaked)(HWND window);
};
const FrameSources& SystemFrameSources();

struct FramePlacement {
    RECT bounds; // on the screen, in its own pixels
    int width;   // of each stroke, in the same pixels
};

// The frame of a window that is shown: for a top-level window the compositor's visible bounds
// where it has them, else (and for a child) the window's rectangle. False for a window that is
// gone, hidden, cloaked, minimized or of no size, which shows no frame.
bool PlaceFrame(HWND window, const FrameSources& sources, FramePlacement* placement);

// The frame's own region on the screen: the strokes along the window's outline (its window
// region, where it has one, brought to the screen's pixels), as much of them as the window's
// parents show. 0 when nothing of it shows.
GdiObject<HRGN> FrameRegion(HWND window, const FramePlacement& placement);
