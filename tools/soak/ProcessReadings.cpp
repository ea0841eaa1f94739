// Reads a process's memory counters, its toolhelp thread list and its entries in the handle table.
#include "ProcessReadings.h"
#include "tests/support/ChildProcess.h"
#include <psapi.h>
#include <tlhelp32.h>
#include <vector>

namespace {

// SystemHandleInformation of NtQuerySystemInformation, in its 32-bit layout.
constexpr ULONG systemHandleInformation = 16;
// The status for a buffer that is too small. HandlesOf retries on this value alone, so another
// failure ends its loop at once.
constexpr LONG statusInfoLengthMismatch = (LONG)0xC0000004;

struct SystemHandleEntry {
    ULONG processId;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};

// The entries array is declared with one element but stands for count of them, laid out one after
// another in the same buffer.
struct SystemHandleTable {
    ULONG count;
    SystemHandleEntry entries[1];
};

typedef LONG(WINAPI* QuerySystemInformationFn)(ULONG, PVOID, ULONG, PULONG);

// Filters the system-wide table down to one process. An empty vector is ambiguous by itself, so
// *ok turns true only once the whole table has been gone through.
std::vector<SystemHandleEntry> HandlesOf(DWORD processId, bool* ok) {
    static auto query = (QuerySystemInformationFn)GetProcAddress(GetModuleHandleA("ntdll.dll"),
                                                                 "NtQuerySystemInformation");
    std::vector<SystemHandleEntry> handles;
    *ok = false;
    if (!query) return handles;
    std::vector<BYTE> buffer(1 << 17);
    LONG status;
    ULONG needed = 0;
    // The buffer starts at 131072 bytes and doubles to 262144 and onwards until the table fits.
    // The table can grow between two calls, so each retry may need yet another one.
    while ((status = query(systemHandleInformation, buffer.data(), (ULONG)buffer.size(),
                           &needed)) == statusInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0) return handles;
    const SystemHandleTable* table = (const SystemHandleTable*)buffer.data();
    for (ULONG i = 0; i < table->count; ++i)
        if (table->entries[i].processId == processId) handles.push_back(table->entries[i]);
    *ok = true;
    return handles;
}

} // namespace

int ThreadCount(DWORD processId) {
    return tvixtest::ThreadCountOf(processId);
}

int HandleCount(DWORD processId) {
    bool ok = false;
    std::vector<SystemHandleEntry> handles = HandlesOf(processId, &ok);
    return ok ? (int)handles.size() : -1;
}

// A failed query gives an empty map here, since ok is not passed on.
std::map<int, int> HandlesByType(DWORD processId) {
    bool ok = false;
    std::map<int, int> types;
    for (const SystemHandleEntry& handle : HandlesOf(processId, &ok))
        ++types[handle.objectType];
    return types;
}

// ok stays false until memory and both counts have been read; a -1 from either count keeps it
// false.
ProcessReading ReadProcess(HANDLE process, DWORD processId) {
    ProcessReading reading;
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return reading;
    reading.privateKb = counters.PagefileUsage / 1024.0;
    reading.workingSetKb = counters.WorkingSetSize / 1024.0;
    reading.threads = ThreadCount(processId);
    reading.handles = HandleCount(processId);
    reading.ok = reading.threads >= 0 && reading.handles >= 0;
    return reading;
}
