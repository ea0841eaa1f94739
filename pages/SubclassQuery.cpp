// The sender's side of the subclass probe: a slot in the target's process, a bounded send, a read.
#include "SubclassQuery.h"
#include "ProbeResponders.h"
#include "hook/TvixHook.h"
#include "win32/AnswerWatch.h"
#include "win32/Bitness.h"
#include "win32/BoundedCalls.h"
#include "win32/RemoteMemory.h"
#include <vector>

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
// were dropped: the slots go before a new one is placed, and a thread holds one at most. A slot
// whose window is gone goes too: the responder answers only for a window that exists, and it
// looks at a slot again right before it writes, so one released early is never written. Each slot
// is named by a handle of its process, which names it still once the window is gone; a process
// that has ended took its slots with it. There is no limit: each waits for its own thread.
struct UnfinishedProbe {
    HWND window;
    DWORD thread;
    DWORD process;
    KernelHandle owner; // the target's process, opened to release the slot
    DWORD_PTR slot;
};

std::vector<UnfinishedProbe> unfinished;

bool StillNamesItsThread(const UnfinishedProbe& probe) {
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(probe.window, &process);
    return thread == probe.thread && process == probe.process;
}

// `answered` is a thread that has just answered (0: none).
void LetGoOfFinishedProbes(DWORD answered) {
    for (auto probe = unfinished.begin(); probe != unfinished.end();) {
        bool ended = ProcessEnded(probe->owner.get());
        if (!ended && StillNamesItsThread(*probe) && probe->thread != answered) {
            ++probe;
            continue;
        }
        if (!ended) RemoteFreeIn(probe->owner.get(), probe->slot);
        probe = unfinished.erase(probe);
    }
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
    LetGoOfFinishedProbes(targetAnswers ? thread : 0);
    // A process of unknown bitness is not probed: a hook of the wrong bitness would never answer
    // and would slow every message its thread is sent.
    Bitness bitness = BitnessOf(target);
    LONG answer = undetermined;
    KernelHandle owner;
    DWORD_PTR slot = 0;
    if (targetAnswers && thread && bitness != Bitness::Unknown) {
        // Opened first: a slot is placed only where it can be released whatever the window does.
        owner = OpenForRelease(target);
        if (owner) slot = PlaceSlot(target, bitness);
    }
    // Nothing answers on a thread without the responder: its slot is not sent.
    HookHandle ownResponder;
    if (slot && !ResponderOn(thread, bitness, &ownResponder)) {
        RemoteFreeIn(owner.get(), slot);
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
            RemoteFreeIn(owner.get(), slot);
        } else {
            unfinished.push_back({target, thread, process, std::move(owner), slot});
            NoteNoAnswer(target);
        }
    }
    return CheckStateFor(answer);
}

void ReleaseUnfinishedProbes() {
    for (UnfinishedProbe& probe : unfinished)
        if (!ProcessEnded(probe.owner.get())) RemoteFreeIn(probe.owner.get(), probe.slot);
    unfinished.clear();
}
