// Draws the selection frame straight into a window's device context, following its region.
#include "SelectionFrame.h"
#include "win32/DpiAwareness.h"
#include "win32/Handles.h"

namespace {

// The windows framed since the last erase: mostly the framed window alone, but a frozen spy or
// the Interface page may frame a target that a wheel notification chose without a refresh.
constexpr int drawnLimit = 4;
HWND drawnOn[drawnLimit];

void RememberDrawnOn(HWND window) {
    for (HWND& drawn : drawnOn)
        if (drawn == window) return;
    for (HWND& drawn : drawnOn) {
        if (!drawn) {
            drawn = window;
            return;
        }
    }
    drawnOn[drawnLimit - 1] = window;
}

// The frame lies within the window's rectangle: that rectangle of its parent (the screen for a
// top-level window) is redrawn with the windows in it, and nothing else. An owned pop-up is one
// of the screen's windows, so its own pixels are redrawn too. A window that is gone took its
// pixels, frame and all, with it.
void RedrawFrameArea(HWND window) {
    RECT area;
    if (!IsWindow(window) || !GetWindowRect(window, &area)) return;
    HWND parent = GetAncestor(window, GA_PARENT);
    // Under Wine only the null window stands for the whole screen; the desktop window's handle
    // reaches no other program's windows.
    if (parent == GetDesktopWindow()) parent = 0;
    MapWindowPoints(HWND_DESKTOP, parent, (POINT*)&area, 2);
    RedrawWindow(parent, &area, 0, frameRedrawFlags);
}

} // namespace

void DrawSelectionFrame(HWND window) {
    // The rectangle and the region in the pixels of the window's own device context.
    ThreadDpiAwareness dpi = TakeWindowDpiAwareness(window);
    RECT rect;
    // No rectangle, no frame: a stale handle draws nothing.
    if (!GetWindowRect(window, &rect)) return;
    OffsetRect(&rect, -rect.left, -rect.top);

    WindowDc dc = TakeWindowDc(window);
    GdiObject<HBRUSH> brush(CreateSolidBrush(frameColor));
    GdiObject<HRGN> region(CreateRectRgn(0, 0, rect.right, rect.bottom));
    if (!dc.get() || !brush.get() || !region.get()) return;
    // Replaces the rectangle with the window's own shape when it has one.
    GetWindowRgn(window, region.get());
    FrameRgn(dc.get(), region.get(), brush.get(), frameWidth, frameWidth);
    RememberDrawnOn(window);
}

void EraseSelectionFrame(HWND framed) {
    // What was drawn reaches the screen before the windows are asked to repaint over it. Wine's
    // display driver holds drawing back until the thread next looks for input, which during a
    // burst of notifications is only once the burst is over: a frame drawn just before this erase
    // then landed after the old target had repainted, and stayed on a window the cursor had left.
    // A look that waits for nothing hands it on; elsewhere it costs one check of the queue.
    MsgWaitForMultipleObjects(0, 0, FALSE, 0, QS_ALLINPUT);
    RedrawFrameArea(framed);
    for (HWND& drawn : drawnOn) {
        if (drawn && drawn != framed) RedrawFrameArea(drawn);
        drawn = 0;
    }
}

namespace {

// A frame lies on the window's caption and borders, so the whole window with its frame is
// redrawn, and its parent or owner as when the target moves on.
void RedrawFramedWindow(HWND framed) {
    RedrawWindow(framed, 0, 0, frameRedrawFlags);
    HWND parent = GetParent(framed);
    if (parent) RedrawWindow(parent, 0, 0, frameRedrawFlags);
}

} // namespace

namespace {

BOOL CALLBACK EraseNow(HWND window, LPARAM) {
    RedrawWindow(window, 0, 0, RDW_ERASENOW | RDW_ALLCHILDREN);
    return TRUE;
}

} // namespace

void RepaintWholeScreen() {
    // Under Wine only the null window stands for the whole screen (see RedrawFrameArea).
    RedrawWindow(0, 0, 0, frameRedrawFlags);
    // This thread's own windows are erased at once, which waits for no one.
    EnumThreadWindows(GetCurrentThreadId(), EraseNow, 0);
}

// Removes the last frame. A wheel notification retargets without recording the frame, and a
// frozen spy then frames that target, so it is redrawn as well when it differs.
void RemoveLastFrame(HWND framed, HWND target) {
    for (HWND& drawn : drawnOn)
        drawn = 0;
    if (!framed) {
        RepaintWholeScreen();
        return;
    }
    RedrawFramedWindow(framed);
    if (target != framed && IsWindow(target)) RedrawFramedWindow(target);
}
