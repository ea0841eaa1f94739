// Bounded forms of the calls the spy makes on windows of other threads.
#include "TargetCalls.h"

namespace {

enum class DeferredKind { Enable, SetLong, RedrawNow };

struct DeferredCall {
    DeferredKind kind;
    HWND window;
    int index;  // GWL_ index for SetLong
    LONG value; // the enable flag, the new long, or the redraw flags
};

void Perform(const DeferredCall& call) {
    switch (call.kind) {
    case DeferredKind::Enable: EnableWindow(call.window, (BOOL)call.value); break;
    case DeferredKind::SetLong: SetWindowLongA(call.window, call.index, call.value); break;
    case DeferredKind::RedrawNow: RedrawWindow(call.window, 0, 0, (UINT)call.value); break;
    }
}

DWORD WINAPI RunDeferredCall(LPVOID parameter) {
    DeferredCall* call = static_cast<DeferredCall*>(parameter);
    Perform(*call);
    delete call;
    return 0;
}

// Own-thread windows are served at once (a helper would wait for this very thread). For another
// thread's window the helper owns its copy of the call, so a late answer still finds it.
void PerformBounded(const DeferredCall& call) {
    if (!BelongsToOtherThread(call.window)) {
        Perform(call);
        return;
    }
    DeferredCall* copy = new DeferredCall(call);
    HANDLE thread = CreateThread(0, 0, RunDeferredCall, copy, 0, 0);
    if (!thread) {
        delete copy;
        return;
    }
    WaitForSingleObject(thread, targetTimeoutMs);
    CloseHandle(thread);
}

} // namespace

bool BelongsToOtherThread(HWND window) {
    DWORD thread = GetWindowThreadProcessId(window, 0);
    return thread != 0 && thread != GetCurrentThreadId();
}

bool SendToTarget(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, targetTimeoutMs,
                               &result) != 0;
}

void ShowTargetWindow(HWND window, int command) {
    if (BelongsToOtherThread(window))
        ShowWindowAsync(window, command);
    else
        ShowWindow(window, command);
}

void PositionTargetWindow(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (BelongsToOtherThread(window)) flags |= SWP_ASYNCWINDOWPOS;
    SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
}

void EnableTargetWindow(HWND window, BOOL enable) {
    PerformBounded(DeferredCall{DeferredKind::Enable, window, 0, (LONG)enable});
}

void SetTargetWindowLong(HWND window, int index, LONG value) {
    PerformBounded(DeferredCall{DeferredKind::SetLong, window, index, value});
}

void RedrawTargetNow(HWND window, UINT flags) {
    PerformBounded(DeferredCall{DeferredKind::RedrawNow, window, 0, (LONG)flags});
}
