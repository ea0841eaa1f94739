// The selection frame: the overlay placed on the framed window, and kept there by the window
// events of that window's process and a cheap check of that one window.
#include "SelectionFrame.h"
#include "FrameOverlay.h"

namespace {

HWND followed;
DWORD followedProcess;
const FrameSources* sources;
// Destruction, showing and hiding; moves and size changes; minimizing and restoring.
WinEventHook shownHook, movedHook, minimizedHook;

const FrameSources& Sources() {
    return sources ? *sources : SystemFrameSources();
}

void StopFollowing() {
    followed = 0;
    followedProcess = 0;
    shownHook.reset();
    movedHook.reset();
    minimizedHook.reset();
    StopOverlayTicks();
}

// Places the overlay on the followed window as it is now, or hides it while that window shows
// none; a window that is gone is followed no more.
void PlaceOnFollowed() {
    if (!followed) return;
    FramePlacement placement;
    GdiObject<HRGN> region;
    if (PlaceFrame(followed, Sources(), &placement)) region = FrameRegion(followed, placement);
    if (region)
        ShowOverlay(region.get());
    else
        HideOverlay();
    if (!IsWindow(followed)) StopFollowing();
}

void CALLBACK OnWindowEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
    if (object != OBJID_WINDOW || child != CHILDID_SELF || !followed) return;
    // The window itself, or one of its parents, which carries it along.
    if (window == followed || IsChild(window, followed)) PlaceOnFollowed();
}

WinEventHook WatchEvents(DWORD first, DWORD last, DWORD process) {
    return WinEventHook(
        SetWinEventHook(first, last, 0, OnWindowEvent, process, 0, WINEVENT_OUTOFCONTEXT));
}

void Follow(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    followed = window;
    // Out of context: nothing is loaded into the window's process, and the events come through
    // this thread's queue. Only the framed window's process is watched.
    if (process != followedProcess) {
        followedProcess = process;
        shownHook = WatchEvents(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, process);
        movedHook = WatchEvents(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, process);
        minimizedHook = WatchEvents(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND, process);
    }
    StartOverlayTicks(PlaceOnFollowed, frameCheckPeriodMs);
}

} // namespace

void DrawSelectionFrame(HWND window) {
    if (!window || !IsWindow(window) || IsSelectionFrameWindow(window)) {
        EraseSelectionFrame();
        return;
    }
    if (window != followed) Follow(window);
    PlaceOnFollowed();
}

void EraseSelectionFrame() {
    StopFollowing();
    HideOverlay();
}

void RemoveSelectionFrame() {
    StopFollowing();
    DestroyOverlay();
}

HWND FramedWindow() {
    return followed;
}

bool IsSelectionFrameWindow(HWND window) {
    return window && window == OverlayWindow();
}

void ReplaceFrameSources(const FrameSources* replacement) {
    sources = replacement;
}

namespace {

BOOL CALLBACK EraseNow(HWND window, LPARAM) {
    RedrawWindow(window, 0, 0, RDW_ERASENOW | RDW_ALLCHILDREN);
    return TRUE;
}

} // namespace

void RepaintWholeScreen() {
    // Under Wine only the null window stands for the whole screen; the desktop window's handle
    // reaches no other program's windows.
    RedrawWindow(0, 0, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    // This thread's own windows are erased at once, which waits for no one.
    EnumThreadWindows(GetCurrentThreadId(), EraseNow, 0);
}
