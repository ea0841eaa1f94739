// The overlay window: its class, its black strokes, its place, and its timer.
#include "FrameOverlay.h"
#include "FramePlace.h"
#include "win32/Handles.h"

namespace {

const wchar_t overlayClass[] = L"TvixFrameOverlay";
constexpr UINT_PTR tickTimer = 1;

HWND overlay;
GdiObject<HRGN> shownRegion; // in screen pixels, while the overlay shows
GdiObject<HRGN> shownShape;  // the same in the overlay's own pixels
SIZE shownSize;
OverlayTick tickHandler;
UINT tickPeriod;

LRESULT CALLBACK OverlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Belt and braces: layered and transparent, it is never hit anyway.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_TIMER:
        if (wParam == tickTimer && tickHandler) tickHandler();
        return 0;
    case WM_DESTROY:
        if (window == overlay) overlay = 0;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HINSTANCE ThisModule() {
    HMODULE module = 0;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCWSTR)(void*)OverlayProc, &module);
    return module;
}

HWND MakeOverlay() {
    static ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = OverlayProc;
        wc.hInstance = ThisModule();
        // The window's whole surface is the frame's colour; its region leaves only the strokes.
        wc.hbrBackground = CreateSolidBrush(frameColor);
        wc.lpszClassName = overlayClass;
        return RegisterClassExW(&wc);
    }();
    if (!atom) return 0;
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW |
                                      WS_EX_NOACTIVATE | WS_EX_TOPMOST,
                                  overlayClass, L"", WS_POPUP, 0, 0, 1, 1, 0, 0, ThisModule(), 0);
    if (!window) return 0;
    // Opaque where the region lets it show, so that its pixels reach the screen as they are.
    SetLayeredWindowAttributes(window, 0, 255, LWA_ALPHA);
    return window;
}

} // namespace

void ShowOverlay(HRGN screenRegion) {
    if (!overlay) overlay = MakeOverlay();
    if (!overlay) return;
    RECT box;
    if (GetRgnBox(screenRegion, &box) == NULLREGION) {
        HideOverlay();
        return;
    }
    bool above = !GetWindow(overlay, GW_HWNDPREV);
    if (OverlayShown() && above && shownRegion && EqualRgn(shownRegion.get(), screenRegion)) return;
    GdiObject<HRGN> own(CreateRectRgn(0, 0, 0, 0));
    GdiObject<HRGN> kept(CreateRectRgn(0, 0, 0, 0));
    GdiObject<HRGN> shape(CreateRectRgn(0, 0, 0, 0));
    if (!own || !kept || !shape) return;
    CombineRgn(kept.get(), screenRegion, 0, RGN_COPY);
    CombineRgn(own.get(), screenRegion, 0, RGN_COPY);
    OffsetRgn(own.get(), -box.left, -box.top);
    CombineRgn(shape.get(), own.get(), 0, RGN_COPY);
    const SIZE size = {box.right - box.left, box.bottom - box.top};
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
    // A frame of the same shape, on a window of the same size elsewhere, only moves: the cheap
    // case of going between like windows.
    if (shownShape && size.cx == shownSize.cx && size.cy == shownSize.cy &&
        EqualRgn(shownShape.get(), shape.get()))
        flags |= SWP_NOSIZE;
    // Else the region first, so that the window never shows unshaped at its new size. The system
    // owns the region from here on.
    else if (SetWindowRgn(overlay, own.get(), FALSE))
        own.release();
    SetWindowPos(overlay, HWND_TOPMOST, box.left, box.top, size.cx, size.cy, flags);
    // What it has to paint is painted now, whatever Tvix does next: it is this thread's window.
    UpdateWindow(overlay);
    shownRegion = static_cast<GdiObject<HRGN>&&>(kept);
    shownShape = static_cast<GdiObject<HRGN>&&>(shape);
    shownSize = size;
}

void HideOverlay() {
    shownRegion.reset();
    if (overlay && IsWindowVisible(overlay))
        SetWindowPos(overlay, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void DestroyOverlay() {
    StopOverlayTicks();
    shownRegion.reset();
    shownShape.reset();
    if (overlay) DestroyWindow(overlay);
    overlay = 0;
}

HWND OverlayWindow() {
    return overlay;
}

bool OverlayShown() {
    return overlay && IsWindowVisible(overlay);
}

void StartOverlayTicks(OverlayTick tick, UINT periodMs) {
    if (!overlay) overlay = MakeOverlay();
    if (!overlay || (tickHandler == tick && tickPeriod == periodMs)) return;
    tickHandler = tick;
    tickPeriod = periodMs;
    SetTimer(overlay, tickTimer, periodMs, 0);
}

void StopOverlayTicks() {
    if (overlay && tickHandler) KillTimer(overlay, tickTimer);
    tickHandler = 0;
    tickPeriod = 0;
}
