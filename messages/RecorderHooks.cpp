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
    unsigned int companionRun; // 0 for this program's own hooks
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

// Tvix's own hooks last as long as it does; a companion's as long as that companion.
bool CarrierRuns(const Carrier& carrier) {
    return !carrier.companionRun || CompanionRuns(carrier.companionRun);
}

} // namespace

bool HoldRecorder(DWORD thread, Bitness bitness, unsigned int* companionRun) {
    bool byCompanion = bitness == Bitness::Bits64;
    unsigned int run = byCompanion ? CompanionRun() : 0;
    if (byCompanion && !run) return false;
    for (Carrier& carrier : carriers)
        if (carrier.thread == thread && carrier.companionRun == run && CarrierRuns(carrier)) {
            ++carrier.logs;
            *companionRun = run;
            return true;
        }
    Carrier carrier{thread, 1, run, HookHandle(), HookHandle()};
    if (byCompanion) {
        if (!Companion().SetRecorder(thread)) return false;
    } else {
        carrier.sent.reset(SetOwnHook(WH_CALLWNDPROCRET, TVIX_RECORD_SENT_EXPORT, thread));
        carrier.posted.reset(SetOwnHook(WH_GETMESSAGE, TVIX_RECORD_POSTED_EXPORT, thread));
        if (!carrier.sent || !carrier.posted) return false;
    }
    carriers.push_back(std::move(carrier));
    *companionRun = run;
    return true;
}

void LetGoOfRecorder(DWORD thread, unsigned int companionRun) {
    auto found = std::find_if(carriers.begin(), carriers.end(), [&](const Carrier& c) {
        return c.thread == thread && c.companionRun == companionRun;
    });
    if (found == carriers.end() || --found->logs > 0) return;
    // Another companion than the one that set them has no hooks there to take off.
    if (found->companionRun && CarrierRuns(*found) && Companion().Connected())
        Companion().RemoveRecorder(thread);
    carriers.erase(found);
}

int RecorderThreadCount() {
    return (int)carriers.size();
}
