// Bounded forms of the calls the spy makes on windows of other threads.
#include "BoundedCalls.h"
#include "Handles.h"
#include <mutex>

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

// A target that does not answer holds its helper inside the call. Calls for the same window and
// setting that come meanwhile get no helper of their own: the newest replaces the one waiting and
// the busy helper performs it next, so a hung target costs one thread per setting and still ends
// with what the user asked for last. There are never more helpers than slots.
struct HelperSlot {
    DeferredCall call; // the call waiting to be performed
    bool busy;         // a helper works for this window and setting
    bool waiting;      // call has not been performed yet
};

const int helperSlotCount = helperThreadLimit;
HelperSlot helperSlots[helperSlotCount];
std::mutex helperLock;

bool SameSetting(const DeferredCall& a, const DeferredCall& b) {
    return a.kind == b.kind && a.window == b.window && a.index == b.index;
}

DWORD WINAPI RunHelperSlot(LPVOID parameter) {
    HelperSlot* slot = static_cast<HelperSlot*>(parameter);
    for (;;) {
        DeferredCall call;
        {
            std::lock_guard<std::mutex> hold(helperLock);
            if (!slot->waiting) {
                slot->busy = false;
                return 0;
            }
            call = slot->call;
            slot->waiting = false;
        }
        Perform(call);
    }
}

// True when a busy helper of the same window and setting takes the call; otherwise *freeSlot is
// a slot claimed for a new helper, or null when every slot is taken.
bool HandToBusyHelper(const DeferredCall& call, HelperSlot** freeSlot) {
    std::lock_guard<std::mutex> hold(helperLock);
    *freeSlot = 0;
    for (HelperSlot& slot : helperSlots) {
        if (slot.busy && SameSetting(slot.call, call)) {
            slot.call = call;
            slot.waiting = true;
            return true;
        }
        if (!slot.busy && !*freeSlot) *freeSlot = &slot;
    }
    if (*freeSlot) **freeSlot = HelperSlot{call, true, true};
    return false;
}

enum class Start { Handed, Started, Refused };

// Hands the call to a busy helper of the same setting, or starts a helper for it in a free slot;
// *thread is the helper started. When every slot is held by a hung call, the call is refused: no
// thread is ever started beyond the slots.
Start StartHelper(const DeferredCall& call, KernelHandle* thread) {
    HelperSlot* slot = 0;
    if (HandToBusyHelper(call, &slot)) return Start::Handed;
    if (!slot) return Start::Refused;
    thread->reset(CreateThread(0, 0, RunHelperSlot, slot, 0, 0));
    if (*thread) return Start::Started;
    std::lock_guard<std::mutex> hold(helperLock);
    slot->busy = false;
    return Start::Refused;
}

// Own-thread windows are served at once (a helper would wait for this very thread).
bool PerformBounded(const DeferredCall& call) {
    if (!BelongsToOtherThread(call.window)) {
        Perform(call);
        return true;
    }
    KernelHandle thread;
    Start start = StartHelper(call, &thread);
    if (start == Start::Started) WaitForSingleObject(thread.get(), targetTimeoutMs);
    return start != Start::Refused;
}

} // namespace

bool BelongsToOtherThread(HWND window) {
    DWORD thread = GetWindowThreadProcessId(window, 0);
    return thread != 0 && thread != GetCurrentThreadId();
}

bool SendToTarget(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, targetTimeoutMs,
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

bool EnableTargetWindow(HWND window, BOOL enable) {
    return PerformBounded(DeferredCall{DeferredKind::Enable, window, 0, (LONG)enable});
}

bool SetTargetWindowLong(HWND window, int index, LONG value) {
    return PerformBounded(DeferredCall{DeferredKind::SetLong, window, index, value});
}

bool RedrawTargetNow(HWND window, UINT flags) {
    return PerformBounded(DeferredCall{DeferredKind::RedrawNow, window, 0, (LONG)flags});
}
