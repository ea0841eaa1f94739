// Draws the selection frame straight into a window's device context, following its region.
#include "SelectionFrame.h"
#include "win32/DpiAwareness.h"
#include "win32/Handles.h"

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
}

void EraseSelectionFrame(HWND framed) {
    HWND parent = GetParent(framed);
    RedrawWindow(parent, 0, 0, frameRedrawFlags);
    bool ownedPopup = framed && parent && !(GetWindowLongA(framed, GWL_STYLE) & WS_CHILD);
    if (ownedPopup) RedrawWindow(framed, 0, 0, frameRedrawFlags);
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

// Removes the last frame. A wheel notification retargets without recording the frame, and a
// frozen spy then frames that target, so it is redrawn as well when it differs.
void RemoveLastFrame(HWND framed, HWND target) {
    if (!framed) {
        InvalidateRect(0, 0, TRUE);
        return;
    }
    RedrawFramedWindow(framed);
    if (target != framed && IsWindow(target)) RedrawFramedWindow(target);
}
