// Which bitness processes have, asked once per process.
#include "Bitness.h"
#include "Handles.h"
#include <utility>

namespace {

// The processes asked last. A held handle keeps the process's identifier from being given to
// another process, so an entry stays right for as long as it is kept.
struct KnownProcess {
    DWORD id;
    KernelHandle process;
    Bitness bitness;
};

const int knownLimit = 8;
KnownProcess known[knownLimit];
int nextKnown; // the entry replaced when every one is taken

Bitness AskProcess(DWORD id, KernelHandle* held) {
    held->reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    BOOL wow64 = FALSE;
    if (!*held || !IsWow64Process(held->get(), &wow64)) return Bitness::Unknown;
    return wow64 ? Bitness::Bits32 : Bitness::Bits64;
}

} // namespace

bool RunsOn64BitWindows() {
    static const bool wow64 = [] {
        BOOL answer = FALSE;
        return IsWow64Process(GetCurrentProcess(), &answer) && answer;
    }();
    return wow64;
}

Bitness BitnessOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    if (!id) return Bitness::Unknown;
    if (!RunsOn64BitWindows()) return Bitness::Bits32;
    for (const KnownProcess& entry : known)
        if (entry.process && entry.id == id) return entry.bitness;
    KernelHandle process;
    Bitness bitness = AskProcess(id, &process);
    // A process that could not be asked is asked again next time.
    if (bitness == Bitness::Unknown) return bitness;
    known[nextKnown] = KnownProcess{id, std::move(process), bitness};
    nextKnown = (nextKnown + 1) % knownLimit;
    return bitness;
}
