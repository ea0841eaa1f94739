// The message recorder: on a logged thread it writes each sent message with its result and each
// posted message taken from the queue into the log's ring, shared with Tvix. The hot path never
// waits, allocates or locks; a full ring drops the record and counts it.
#include "MessageRecorder.h"
#include "MessageLogShared.h"

namespace {

// One log this process writes into. A log is written only by its own thread, once live.
struct LogSlot {
    volatile LONG live; // 0 free, 1 being filled, 2 live
    DWORD thread;
    HWND window;
    unsigned int scope;
    unsigned int cookie;
    MessageLogHeader* header;
    MessageLogRecord* ring;
    // The recorder's own copies: nothing in the shared memory steers where a record goes.
    unsigned int capacity;
    unsigned int next;
    unsigned int sinceCheck;
    HANDLE tvix;
    HANDLE carrier; // the companion whose hooks carry the recorder; 0 for Tvix's own
    // The hook call that has recorded the message now passing along the hook chain: the recorder's
    // hooks may lie on a thread more than once (two Tvix, or under Wine a killed companion's hooks
    // beside a new one's), and each message is recorded once.
    const void* passing;
    HWND lastChecked; // the last window asked about for the child scope, and the answer
    bool lastInScope;
};

constexpr int maxLogs = 16;
// How many records go by between two looks at whether Tvix and the carrier still run.
constexpr unsigned int tvixCheckPeriod = 1024;

LogSlot logs[maxLogs];
volatile LONG liveLogs = 0;
UINT attachMessage = 0;
UINT detachMessage = 0;

bool IsPowerOfTwo(unsigned int value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// The offer names this thread, this window and this cookie, in the layout this library writes.
bool OfferFits(const MessageLogHeader& offer, HWND window, LPARAM cookie) {
    return offer.magic == messageLogMagic && offer.version == messageLogVersion &&
           offer.headerSize == sizeof(MessageLogHeader) &&
           offer.recordSize == sizeof(MessageLogRecord) && IsPowerOfTwo(offer.capacity) &&
           offer.capacity <= messageLogMaxCapacity && offer.scope <= LogScopeThread &&
           offer.thread == GetCurrentThreadId() && offer.cookie == (unsigned int)cookie &&
           (LONG)offer.window == (LONG)(LONG_PTR)window && offer.state == LogOffered &&
           offer.tvixProcess != 0;
}

LogSlot* ClaimSlot() {
    for (LogSlot& slot : logs)
        if (InterlockedCompareExchange(&slot.live, 1, 0) == 0) return &slot;
    return 0;
}

void Release(LogSlot& log, unsigned int reason) {
    MessageLogHeader* header = log.header;
    header->endReason = (LONG)reason;
    InterlockedExchange(&header->state, LogReleased);
    log.header = 0;
    log.ring = 0;
    UnmapViewOfFile(header);
    CloseHandle(log.tvix);
    log.tvix = 0;
    if (log.carrier) CloseHandle(log.carrier);
    log.carrier = 0;
    InterlockedDecrement(&liveLogs);
    InterlockedExchange(&log.live, 0);
}

// wParam names a section handle in this process; anybody can send this message, so the section
// is taken only when its header is a log offered to exactly this thread and window, and the ring
// is placed from the recorder's own reading of it, inside the view it mapped.
void Attach(HWND window, WPARAM handleValue, LPARAM cookie) {
    HANDLE section = (HANDLE)handleValue;
    const MessageLogHeader* peek = (const MessageLogHeader*)MapViewOfFile(
        section, FILE_MAP_READ, 0, 0, sizeof(MessageLogHeader));
    if (!peek) return;
    MessageLogHeader offer = *peek;
    UnmapViewOfFile(peek);
    if (!OfferFits(offer, window, cookie)) return;

    SIZE_T bytes = (SIZE_T)MessageLogBytes(offer.capacity);
    char* view = (char*)MapViewOfFile(section, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, bytes);
    if (!view) return;
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(view, &info, sizeof info) != sizeof info || info.BaseAddress != view ||
        info.RegionSize < bytes || info.Type != MEM_MAPPED) {
        UnmapViewOfFile(view);
        return;
    }
    HANDLE tvix = OpenProcess(SYNCHRONIZE, FALSE, offer.tvixProcess);
    HANDLE carrier =
        offer.carrierProcess ? OpenProcess(SYNCHRONIZE, FALSE, offer.carrierProcess) : 0;
    LogSlot* slot = tvix && (carrier || !offer.carrierProcess) ? ClaimSlot() : 0;
    MessageLogHeader* header = (MessageLogHeader*)view;
    if (!slot ||
        InterlockedCompareExchange(&header->state, LogAttached, LogOffered) != LogOffered) {
        if (slot) InterlockedExchange(&slot->live, 0);
        if (tvix) CloseHandle(tvix);
        if (carrier) CloseHandle(carrier);
        UnmapViewOfFile(view);
        return;
    }
    slot->thread = offer.thread;
    slot->window = window;
    slot->scope = offer.scope;
    slot->cookie = offer.cookie;
    slot->header = header;
    slot->ring = (MessageLogRecord*)(view + sizeof(MessageLogHeader));
    slot->capacity = offer.capacity;
    slot->next = 0;
    slot->sinceCheck = 0;
    slot->tvix = tvix;
    slot->carrier = carrier;
    slot->passing = 0;
    slot->lastChecked = 0;
    slot->lastInScope = false;
    header->written = 0;
    header->lost = 0;
    InterlockedIncrement(&liveLogs);
    InterlockedExchange(&slot->live, 2);
}

bool Ended(HANDLE process) {
    return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// Why a log must let go without being asked: LogEndNone while Tvix and its carrier run.
unsigned int OrphanedBecause(const LogSlot& log) {
    if (Ended(log.tvix)) return LogEndTvixEnded;
    if (Ended(log.carrier)) return LogEndCarrierEnded;
    return LogEndNone;
}

bool IsOwn(const LogSlot& log, DWORD thread) {
    return log.live == 2 && log.thread == thread;
}

// Any detach also lets go of the thread's logs whose Tvix or carrier has ended: the companion sends
// one when it ends after a Tvix that was killed, before it takes the recorder's hooks off.
void Detach(LPARAM cookie) {
    DWORD thread = GetCurrentThreadId();
    for (LogSlot& log : logs) {
        if (!IsOwn(log, thread)) continue;
        if (log.cookie == (unsigned int)cookie)
            Release(log, LogEndDetached);
        else if (unsigned int reason = OrphanedBecause(log))
            Release(log, reason);
    }
}

bool InScope(LogSlot& log, HWND window) {
    if (log.scope == LogScopeThread || window == log.window) return true;
    if (log.scope != LogScopeChildren || !window) return false;
    if (window != log.lastChecked) {
        log.lastChecked = window;
        log.lastInScope = IsChild(log.window, window) != FALSE;
    }
    return log.lastInScope;
}

void Write(LogSlot& log, unsigned int kind, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
           LRESULT result) {
    MessageLogHeader* header = log.header;
    // Tvix's count of records taken is only compared with, never used as a place.
    if (log.next - (unsigned int)header->read >= log.capacity) {
        header->lost = header->lost + 1;
    } else {
        MessageLogRecord& record = log.ring[log.next & (log.capacity - 1)];
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        record.kind = kind;
        record.message = message;
        record.time = (unsigned long long)now.QuadPart;
        // Unsigned in the thread's own width: a 32-bit value is not sign-extended.
        record.window = (unsigned long long)(ULONG_PTR)window;
        record.wParam = (unsigned long long)wParam;
        record.lParam = (unsigned long long)(ULONG_PTR)lParam;
        record.result = (unsigned long long)(ULONG_PTR)result;
        record.index = log.next;
        ++log.next;
        // Published after the record is whole.
        InterlockedExchange(&header->written, (LONG)log.next);
    }
    if (++log.sinceCheck >= tvixCheckPeriod) {
        log.sinceCheck = 0;
        if (unsigned int reason = OrphanedBecause(log)) Release(log, reason);
    }
}

// `passing` is what the hook was handed, the same along the chain.
void RecordAll(const void* passing, unsigned int kind, HWND window, UINT message, WPARAM wParam,
               LPARAM lParam, LRESULT result) {
    DWORD thread = GetCurrentThreadId();
    for (LogSlot& log : logs) {
        if (!IsOwn(log, thread) || log.passing == passing || !InScope(log, window)) continue;
        log.passing = passing;
        Write(log, kind, window, message, wParam, lParam, result);
        if (log.live == 2 && message == WM_NCDESTROY && window == log.window &&
            log.scope != LogScopeThread)
            Release(log, LogEndWindowGone);
    }
}

// The recorder's own messages are carried out, not recorded.
bool Control(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == attachMessage && attachMessage != 0) {
        if (window) Attach(window, wParam, lParam);
        return true;
    }
    if (message == detachMessage && detachMessage != 0) {
        Detach(lParam);
        return true;
    }
    return false;
}

// What each slot's mark held when a hook call began. A message sent to this thread while the
// chain runs (another hook's cross-thread send) marks and passes its own; the outer one's mark
// must be back when the chain returns to a later copy of the recorder.
struct Marks {
    const void* held[maxLogs];
    bool any;
    Marks() : any(liveLogs != 0) {
        if (any)
            for (int i = 0; i < maxLogs; ++i)
                held[i] = logs[i].passing;
    }
};

// Once the message has passed the rest of the chain, the next one may come at the same address.
LRESULT PassOn(const Marks& before, int code, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallNextHookEx(0, code, wParam, lParam);
    if (before.any || liveLogs) {
        DWORD thread = GetCurrentThreadId();
        for (int i = 0; i < maxLogs; ++i)
            if (IsOwn(logs[i], thread) && logs[i].passing == (const void*)lParam)
                logs[i].passing = before.any ? before.held[i] : 0;
    }
    return result;
}

} // namespace

void StartRecorder() {
    attachMessage = RegisterWindowMessageA(TVIX_LOG_ATTACH_NAME);
    detachMessage = RegisterWindowMessageA(TVIX_LOG_DETACH_NAME);
}

void ReleaseThreadLogs() {
    if (!liveLogs) return;
    DWORD thread = GetCurrentThreadId();
    for (LogSlot& log : logs)
        if (IsOwn(log, thread)) Release(log, LogEndThreadEnded);
}

void ReleaseAllLogs() {
    for (LogSlot& log : logs)
        if (log.live == 2) Release(log, LogEndDetached);
}

extern "C" LRESULT CALLBACK RecordSentProc(int code, WPARAM wParam, LPARAM lParam) {
    const Marks before;
    if (code >= 0) {
        const CWPRETSTRUCT* call = (const CWPRETSTRUCT*)lParam;
        if (!Control(call->hwnd, call->message, call->wParam, call->lParam) && liveLogs)
            RecordAll(call, LogSent, call->hwnd, call->message, call->wParam, call->lParam,
                      call->lResult);
    }
    return PassOn(before, code, wParam, lParam);
}

extern "C" LRESULT CALLBACK RecordPostedProc(int code, WPARAM wParam, LPARAM lParam) {
    const Marks before;
    // A message only peeked at is recorded when it is taken.
    if (code >= 0 && wParam == PM_REMOVE) {
        const MSG* msg = (const MSG*)lParam;
        if (!Control(msg->hwnd, msg->message, msg->wParam, msg->lParam) && liveLogs)
            RecordAll(msg, LogPosted, msg->hwnd, msg->message, msg->wParam, msg->lParam, 0);
    }
    return PassOn(before, code, wParam, lParam);
}
