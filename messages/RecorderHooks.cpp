// The recorder's hooks on the logged threads, counted by the logs that use them.
#include "RecorderHooks.h"
#include "companion/Companion.h"
#include "hook/MessageLogShared.h"
#include "hook/TvixHook.h"
#include "win32/Handles.h"
#include <algorithm>
#include <vector>

namespace {

struct Carrier {
    DWORD thread;
    int logs;
    bool byCompanion;
    HookHandle sent;
    HookHandle posted;
};

std::vector<Carrier> carriers;

HHOOK SetOwnHook(int kind, const char* exportName, DWORD thread) {
    HMODULE library = TvixHookModule();
    // Through void*: a procedure's address is looked up untyped.
    HOOKPROC procedure = (HOOKPROC)(void*)GetProcAddress(library, exportName);
    return procedure ? SetWindowsHookExW(kind, procedure, library, thread) : 0;
}

} // namespace

bool HoldRecorder(DWORD thread, Bitness bitness) {
    for (Carrier& carrier : carriers)
        if (carrier.thread == thread) {
            ++carrier.logs;
            return true;
        }
    Carrier carrier{thread, 1, bitness == Bitness::Bits64, HookHandle(), HookHandle()};
    if (carrier.byCompanion) {
        if (!Companion().Connected() || !Companion().SetRecorder(thread)) return false;
    } else {
        carrier.sent.reset(SetOwnHook(WH_CALLWNDPROCRET, TVIX_RECORD_SENT_EXPORT, thread));
        carrier.posted.reset(SetOwnHook(WH_GETMESSAGE, TVIX_RECORD_POSTED_EXPORT, thread));
        if (!carrier.sent || !carrier.posted) return false;
    }
    carriers.push_back(std::move(carrier));
    return true;
}

void LetGoOfRecorder(DWORD thread) {
    auto found = std::find_if(carriers.begin(), carriers.end(),
                              [&](const Carrier& c) { return c.thread == thread; });
    if (found == carriers.end() || --found->logs > 0) return;
    if (found->byCompanion && Companion().Connected()) Companion().RemoveRecorder(thread);
    carriers.erase(found);
}

int RecorderThreadCount() {
    return (int)carriers.size();
}
