// The frame's bounds, width and region, from the compositor, the window manager and the monitor.
#include "FramePlace.h"
#include "win32/DpiAwareness.h"
#include "win32/SystemCalls.h"

namespace {

// DWMWA_EXTENDED_FRAME_BOUNDS and DWMWA_CLOAKED of dwmapi.h, which the toolchain's headers may
// lack.
constexpr DWORD extendedFrameBounds = 9;
constexpr DWORD cloakedAttribute = 14;

using DwmGetWindowAttributeCall = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// dwmapi is not there on every system and is loaded only when first asked; from Windows 8.1 on
// each monitor has a DPI of its own.
DwmGetWindowAttributeCall DwmAttributeCall() {
    static const DwmGetWindowAttributeCall call =
        SystemCall<DwmGetWindowAttributeCall>(L"dwmapi.dll", "DwmGetWindowAttribute");
    return call;
}

GetDpiForMonitorCall MonitorDpiCall() {
    static const GetDpiForMonitorCall call =
        SystemCall<GetDpiForMonitorCall>(L"shcore.dll", "GetDpiForMonitor");
    return call;
}

bool CompositorBounds(HWND window, RECT* bounds) {
    DwmGetWindowAttributeCall call = DwmAttributeCall();
    RECT r = {};
    if (!call || call(window, extendedFrameBounds, &r, sizeof r) != S_OK) return false;
    if (IsRectEmpty(&r)) return false;
    *bounds = r;
    return true;
}

bool Cloaked(HWND window) {
    DwmGetWindowAttributeCall call = DwmAttributeCall();
    DWORD cloaked = 0;
    return call && call(window, cloakedAttribute, &cloaked, sizeof cloaked) == S_OK && cloaked;
}

UINT MonitorDpi(HWND window) {
    GetDpiForMonitorCall call = MonitorDpiCall();
    UINT x = 0, y = 0;
    // MDT_EFFECTIVE_DPI: the DPI the user chose for that monitor.
    if (call && call(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), 0, &x, &y) == S_OK && x)
        return x;
    WindowDc screen = TakeScreenDc();
    int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? (UINT)dpi : 96;
}

bool IsTopLevel(HWND window) {
    return GetAncestor(window, GA_PARENT) == GetDesktopWindow();
}

// A window's region is kept in the window's own pixels; a window that Windows scales for its DPI
// counts fewer of them than the screen does. The region is scaled by the ratio of the two sizes.
GdiObject<HRGN> ScaledToScreen(HRGN region, const RECT& onScreen, HWND window) {
    RECT own = onScreen;
    {
        ThreadDpiAwareness awareness = TakeWindowDpiAwareness(window);
        GetWindowRect(window, &own);
    }
    LONG ownWidth = own.right - own.left, ownHeight = own.bottom - own.top;
    LONG width = onScreen.right - onScreen.left, height = onScreen.bottom - onScreen.top;
    if (ownWidth <= 0 || ownHeight <= 0 || (ownWidth == width && ownHeight == height))
        return GdiObject<HRGN>(region);
    GdiObject<HRGN> owned(region);
    DWORD size = GetRegionData(region, 0, 0);
    if (!size) return GdiObject<HRGN>();
    HANDLE heap = GetProcessHeap();
    RGNDATA* data = (RGNDATA*)HeapAlloc(heap, 0, size);
    if (!data) return GdiObject<HRGN>();
    GdiObject<HRGN> scaled;
    if (GetRegionData(region, size, data)) {
        XFORM scale = {(FLOAT)width / ownWidth, 0, 0, (FLOAT)height / ownHeight, 0, 0};
        scaled.reset(ExtCreateRegion(&scale, size, data));
    }
    HeapFree(heap, 0, data);
    return scaled;
}

// The strokes of a frame on a shape: what of the shape lies within the width of its outside,
// across or down. A rectangle keeps a band of exactly that width along each edge.
GdiObject<HRGN> Outline(HRGN shape, int width) {
    GdiObject<HRGN> inner(CreateRectRgn(0, 0, 0, 0));
    GdiObject<HRGN> moved(CreateRectRgn(0, 0, 0, 0));
    if (!inner || !moved) return GdiObject<HRGN>();
    CombineRgn(inner.get(), shape, 0, RGN_COPY);
    const POINT shifts[] = {{width, 0}, {-width, 0}, {0, width}, {0, -width}};
    for (const POINT& shift : shifts) {
        CombineRgn(moved.get(), shape, 0, RGN_COPY);
        OffsetRgn(moved.get(), shift.x, shift.y);
        CombineRgn(inner.get(), inner.get(), moved.get(), RGN_AND);
    }
    GdiObject<HRGN> strokes(CreateRectRgn(0, 0, 0, 0));
    if (!strokes || CombineRgn(strokes.get(), shape, inner.get(), RGN_DIFF) == ERROR)
        return GdiObject<HRGN>();
    return strokes;
}

// A child shows only within its parents' client areas, and so does its frame.
void ClipToParents(HWND window, HRGN region) {
    for (HWND parent = GetAncestor(window, GA_PARENT); parent && parent != GetDesktopWindow();
         parent = GetAncestor(parent, GA_PARENT)) {
        RECT client;
        if (!GetClientRect(parent, &client)) return;
        MapWindowPoints(parent, HWND_DESKTOP, (POINT*)&client, 2);
        GdiObject<HRGN> area(CreateRectRgnIndirect(&client));
        if (area) CombineRgn(region, region, area.get(), RGN_AND);
    }
}

} // namespace

int FrameWidthForDpi(UINT dpi) {
    return MulDiv(frameWidth, dpi ? (int)dpi : 96, 96);
}

const FrameSources& SystemFrameSources() {
    static const FrameSources sources = {CompositorBounds, MonitorDpi, Cloaked};
    return sources;
}

bool PlaceFrame(HWND window, const FrameSources& sources, FramePlacement* placement) {
    if (!window || !IsWindow(window) || !IsWindowVisible(window)) return false;
    HWND root = GetAncestor(window, GA_ROOT);
    if (IsIconic(window) || IsIconic(root) || sources.cloaked(root)) return false;
    RECT bounds;
    if (!(IsTopLevel(window) && sources.visibleBounds(window, &bounds)) &&
        !GetWindowRect(window, &bounds))
        return false;
    if (IsRectEmpty(&bounds)) return false;
    placement->bounds = bounds;
    placement->width = FrameWidthForDpi(sources.monitorDpi(window));
    return true;
}

GdiObject<HRGN> FrameRegion(HWND window, const FramePlacement& placement) {
    const RECT& bounds = placement.bounds;
    GdiObject<HRGN> shape(CreateRectRgnIndirect(&bounds));
    RECT windowRect;
    GdiObject<HRGN> own(CreateRectRgn(0, 0, 0, 0));
    if (!shape || !own || !GetWindowRect(window, &windowRect)) return GdiObject<HRGN>();
    // A window region gives the shape, on the window's rectangle, within the bounds.
    int kind = GetWindowRgn(window, own.get());
    if (kind == SIMPLEREGION || kind == COMPLEXREGION) {
        GdiObject<HRGN> onScreen = ScaledToScreen(own.release(), windowRect, window);
        if (!onScreen) return GdiObject<HRGN>();
        OffsetRgn(onScreen.get(), windowRect.left, windowRect.top);
        CombineRgn(shape.get(), shape.get(), onScreen.get(), RGN_AND);
    }
    GdiObject<HRGN> strokes = Outline(shape.get(), placement.width);
    if (!strokes) return strokes;
    ClipToParents(window, strokes.get());
    RECT box;
    if (GetRgnBox(strokes.get(), &box) == NULLREGION) return GdiObject<HRGN>();
    return strokes;
}
