// Implementation of the waits.
#include "Waiting.h"

namespace tvixtest {

// Polls and pumps in short steps: WaitFor alternates its condition with PumpMessages, so this
// thread's windows keep answering while it waits. The body runs at least once, even for 0
// milliseconds.
void PumpMessages(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps; the condition gets one
        // last try at the deadline.
        if (GetTickCount() - start >= timeoutMs) return condition();
        PumpMessages(10);
    }
}

double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return (double)frequency.QuadPart / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / ticksPerMs;
}

} // namespace tvixtest
