// Reads a window's DPI facts through user32's and shcore's calls where this Windows has them.
#include "WindowDpi.h"
#include "SystemCalls.h"

namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
const int effectiveDpi = 0; // MDT_EFFECTIVE_DPI

struct DpiCalls {
    DpiForWindow forWindow;
    DpiForMonitor forMonitor;
};

const DpiCalls& Calls() {
    static const DpiCalls calls = [] {
        HMODULE user32 = GetModuleHandleA("user32.dll");
        // shcore comes with Windows 8.1.
        return DpiCalls{(DpiForWindow)(void*)GetProcAddress(user32, "GetDpiForWindow"),
                        SystemCall<DpiForMonitor>(L"shcore.dll", "GetDpiForMonitor")};
    }();
    return calls;
}

} // namespace

const AwarenessSource& SystemAwarenessSource() {
    static const AwarenessSource source = [] {
        HMODULE user32 = GetModuleHandleA("user32.dll");
        AwarenessSource found;
        found.ofWindow = (DPI_AWARENESS_CONTEXT(WINAPI*)(HWND))(void*)GetProcAddress(
            user32, "GetWindowDpiAwarenessContext");
        found.awarenessOf = (DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT))(void*)GetProcAddress(
            user32, "GetAwarenessFromDpiAwarenessContext");
        found.equal = (BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT))(
            void*)GetProcAddress(user32, "AreDpiAwarenessContextsEqual");
        return found;
    }();
    return source;
}

Fact<DpiAwareness> ReadDpiAwareness(HWND window, const AwarenessSource& source) {
    if (!source.ofWindow || !source.awarenessOf)
        return Fact<DpiAwareness>::Missing(Reason::NotProvided);
    DPI_AWARENESS_CONTEXT context = source.ofWindow(window);
    if (!context) return Fact<DpiAwareness>::Missing(Reason::WindowGone);
    switch (source.awarenessOf(context)) {
    case DPI_AWARENESS_UNAWARE: return Fact<DpiAwareness>::Of(DpiAwareness::Unaware);
    case DPI_AWARENESS_SYSTEM_AWARE: return Fact<DpiAwareness>::Of(DpiAwareness::System);
    case DPI_AWARENESS_PER_MONITOR_AWARE:
        // Version 2 (Windows 10 1703) is told apart only by comparing contexts.
        if (source.equal && source.equal(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
            return Fact<DpiAwareness>::Of(DpiAwareness::PerMonitorV2);
        return Fact<DpiAwareness>::Of(DpiAwareness::PerMonitor);
    default: return Fact<DpiAwareness>::Missing(Reason::NotProvided);
    }
}

WindowDpi ReadWindowDpi(HWND window) {
    WindowDpi dpi;
    if (!IsWindow(window)) {
        dpi.window = Fact<UINT>::Missing(Reason::WindowGone);
        dpi.awareness = Fact<DpiAwareness>::Missing(Reason::WindowGone);
        dpi.monitor = Fact<UINT>::Missing(Reason::WindowGone);
        return dpi;
    }
    const DpiCalls& calls = Calls();
    dpi.awareness = ReadDpiAwareness(window, SystemAwarenessSource());
    if (!calls.forWindow)
        dpi.window = Fact<UINT>::Missing(Reason::NotProvided);
    else if (UINT value = calls.forWindow(window))
        dpi.window = Fact<UINT>::Of(value);
    else
        dpi.window = Fact<UINT>::Missing(Reason::WindowGone);
    // Tvix is per-monitor aware, so the monitor's answer is its real DPI, not a scaled one.
    UINT x = 0, y = 0;
    if (!calls.forMonitor)
        dpi.monitor = Fact<UINT>::Missing(Reason::NotProvided);
    else if (calls.forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), effectiveDpi, &x,
                              &y) == S_OK)
        dpi.monitor = Fact<UINT>::Of(x);
    else
        dpi.monitor = Fact<UINT>::Missing(Reason::NotProvided);
    return dpi;
}
