// Switches the thread's DPI awareness through user32's calls of Windows 10 1607, found at run
// time so that the program still starts on older systems.
#include "DpiAwareness.h"

namespace {

using SetThreadContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
using GetWindowContext = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);

struct AwarenessCalls {
    SetThreadContext setThread;
    GetWindowContext ofWindow;
};

const AwarenessCalls& Calls() {
    static const AwarenessCalls calls = [] {
        HMODULE user32 = GetModuleHandleA("user32.dll");
        return AwarenessCalls{
            (SetThreadContext)(void*)GetProcAddress(user32, "SetThreadDpiAwarenessContext"),
            (GetWindowContext)(void*)GetProcAddress(user32, "GetWindowDpiAwarenessContext")};
    }();
    return calls;
}

} // namespace

void RestoreThreadDpiAwareness::operator()(DPI_AWARENESS_CONTEXT previous) const {
    Calls().setThread(previous);
}

ThreadDpiAwareness TakeWindowDpiAwareness(HWND window) {
    const AwarenessCalls& calls = Calls();
    if (!calls.setThread || !calls.ofWindow) return ThreadDpiAwareness();
    DPI_AWARENESS_CONTEXT own = calls.ofWindow(window);
    // A window that is gone has no awareness; the thread keeps its own.
    if (!own) return ThreadDpiAwareness();
    return ThreadDpiAwareness(calls.setThread(own));
}
