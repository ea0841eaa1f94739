// The sender's side of the subclass probe: a slot in the target's process, a bounded send, a read.
#include "SubclassQuery.h"
#include "ProbeResponders.h"
#include "hook/TvixHook.h"
#include "win32/AnswerWatch.h"
#include "win32/Bitness.h"
#include "win32/BoundedCalls.h"
#include "win32/RemoteMemory.h"

namespace {

// What the slot starts with, and the answer when none can be had: never the previous target's.
constexpr LONG undetermined = -1;

UINT ProbeMessage() {
    static const UINT message = RegisterWindowMessageA(TVIX_GETWNDPROC_NAME);
    return message;
}

// A probe that did not finish in time leaves its slot in the target's process, since the target
// may still write into it. Sends from this thread to one thread are handled in order, each with
// its hooks, so once that thread has answered a later send, its unfinished probes have run or
// were dropped: the slots go before a new one is placed, and a thread holds one at most. (The
// responder looks at a slot again right before it writes, so one released early is never written.)
struct UnfinishedProbe {
    HWND window;
    DWORD thread;
    DWORD process;
    DWORD_PTR slot;
};

const int unfinishedLimit = 8;
UnfinishedProbe unfinished[unfinishedLimit];
int nextUnfinished; // the entry overwritten when every one is taken

bool StillNamesItsThread(const UnfinishedProbe& probe) {
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(probe.window, &process);
    return thread == probe.thread && process == probe.process;
}

// For a thread that has just answered. An entry whose window is gone is dropped: nothing names
// its process any more.
void ReleaseAnsweredProbes(DWORD thread) {
    for (UnfinishedProbe& probe : unfinished) {
        if (!probe.slot) continue;
        bool named = StillNamesItsThread(probe);
        if (named && probe.thread != thread) continue;
        if (named) RemoteFree(probe.window, probe.slot);
        probe = UnfinishedProbe();
    }
}

void RememberUnfinishedProbe(HWND window, DWORD thread, DWORD process, DWORD_PTR slot) {
    for (UnfinishedProbe& probe : unfinished) {
        if (!probe.slot) {
            probe = {window, thread, process, slot};
            return;
        }
    }
    // Every entry taken: the oldest slot is left behind for good.
    unfinished[nextUnfinished] = {window, thread, process, slot};
    nextUnfinished = (nextUnfinished + 1) % unfinishedLimit;
}

// The responder runs on the target's own thread: set there for good on the thread's first probe,
// or, on the program's own thread, for this probe only.
bool ResponderOn(DWORD thread, Bitness bitness, HookHandle* forThisProbe) {
    if (thread != GetCurrentThreadId()) return CarryProbeResponder(thread, bitness);
    *forThisProbe = ResponderForThisProbe();
    return (bool)*forThisProbe;
}

UINT CheckStateFor(LONG answer) {
    if (answer == 1) return BST_CHECKED;
    if (answer == -1) return BST_INDETERMINATE;
    return BST_UNCHECKED;
}

// A 64-bit process's slot lies where a 32-bit address names it whole, also once sign-extended.
DWORD_PTR PlaceSlot(HWND target, Bitness bitness) {
    if (bitness == Bitness::Bits64)
        return RemoteAllocWriteLow(target, &undetermined, sizeof undetermined);
    return RemoteAllocWrite(target, &undetermined, sizeof undetermined);
}

} // namespace

UINT QuerySubclassed(HWND target, bool targetAnswers) {
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(target, &process);
    // A process of unknown bitness is not probed: a hook of the wrong bitness would never answer
    // and would slow every message its thread is sent.
    Bitness bitness = BitnessOf(target);
    LONG answer = undetermined;
    DWORD_PTR slot = 0;
    if (targetAnswers && thread && bitness != Bitness::Unknown) {
        ReleaseAnsweredProbes(thread);
        slot = PlaceSlot(target, bitness);
    }
    // Nothing answers on a thread without the responder: its slot is not sent.
    HookHandle ownResponder;
    if (slot && !ResponderOn(thread, bitness, &ownResponder)) {
        RemoteFree(target, slot);
        slot = 0;
    }
    if (slot) {
        // The fence: a send from another process can return before the responder has run there;
        // a second send to the same window returns only after it.
        bool answered = SendToTarget(target, ProbeMessage(), 0, (LPARAM)slot) &&
                        SendToTarget(target, WM_NULL, 0, 0);
        if (answered) {
            LONG read = undetermined;
            if (RemoteRead(target, slot, &read, sizeof read)) answer = read;
            RemoteFree(target, slot);
        } else {
            RememberUnfinishedProbe(target, thread, process, slot);
            NoteNoAnswer(target);
        }
    }
    return CheckStateFor(answer);
}
