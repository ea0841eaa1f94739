// Cross-process memory helpers; each asks for only the access its one operation needs.
#include "RemoteMemory.h"
#include "Handles.h"

namespace {

KernelHandle OpenWindowProcess(HWND window, DWORD access) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == 0) return KernelHandle();
    return KernelHandle(OpenProcess(access, FALSE, process));
}

// Where the last low placement in a process lay: freed, it is mostly free again for the next one.
struct LowPlacement {
    DWORD process;
    DWORD_PTR address;
};
const int placementLimit = 8;
LowPlacement lastPlacements[placementLimit];
int nextPlacement;

DWORD_PTR& LastPlacementIn(DWORD process) {
    for (LowPlacement& placement : lastPlacements)
        if (placement.process == process) return placement.address;
    LowPlacement& replaced = lastPlacements[nextPlacement];
    nextPlacement = (nextPlacement + 1) % placementLimit;
    replaced = LowPlacement{process, 0};
    return replaced.address;
}

constexpr DWORD_PTR lowLimit = 0x80000000u;
constexpr DWORD_PTR granularity = 0x10000; // allocations start on 64 KB boundaries
constexpr DWORD_PTR page = 0x1000;

// Memory at exactly this address, or none.
bool AllocateAt(HANDLE process, DWORD_PTR address, DWORD size) {
    void* placed =
        VirtualAllocEx(process, (LPVOID)address, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (placed == (LPVOID)address) return true;
    if (placed) VirtualFreeEx(process, placed, 0, MEM_RELEASE);
    return false;
}

// The first free stretch below 2 GB that takes the size, allocated; 0 when none.
DWORD_PTR AllocateLow(HANDLE process, DWORD size) {
    MEMORY_BASIC_INFORMATION info;
    for (DWORD_PTR at = granularity; at < lowLimit;) {
        if (VirtualQueryEx(process, (LPCVOID)at, &info, sizeof info) != sizeof info) return 0;
        DWORD_PTR end = (DWORD_PTR)info.BaseAddress + info.RegionSize;
        DWORD_PTR base = ((DWORD_PTR)info.BaseAddress + granularity - 1) & ~(granularity - 1);
        if (info.State == MEM_FREE && base + page <= end && base + page <= lowLimit &&
            AllocateAt(process, base, size))
            return base;
        if (end <= at) return 0;
        at = end;
    }
    return 0;
}

} // namespace

DWORD_PTR RemoteAllocWriteLow(HWND window, const void* bytes, DWORD size) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    KernelHandle process(OpenWindowProcess(window, PROCESS_VM_OPERATION | PROCESS_VM_WRITE |
                                                       PROCESS_QUERY_INFORMATION));
    if (!process.get()) return 0;
    DWORD_PTR& last = LastPlacementIn(id);
    DWORD_PTR buffer = last && AllocateAt(process.get(), last, size) ? last : 0;
    if (!buffer) buffer = AllocateLow(process.get(), size);
    if (!buffer) return 0;
    last = buffer;
    SIZE_T written = 0;
    if (!WriteProcessMemory(process.get(), (LPVOID)buffer, bytes, size, &written) ||
        written != size) {
        VirtualFreeEx(process.get(), (LPVOID)buffer, 0, MEM_RELEASE);
        return 0;
    }
    return buffer;
}

DWORD_PTR RemoteAllocWrite(HWND window, const void* bytes, DWORD size) {
    KernelHandle process(OpenWindowProcess(window, PROCESS_VM_OPERATION | PROCESS_VM_WRITE));
    if (!process.get()) return 0;
    void* buffer = VirtualAllocEx(process.get(), 0, size, MEM_COMMIT, PAGE_READWRITE);
    if (!buffer) return 0;
    SIZE_T written = 0;
    if (!WriteProcessMemory(process.get(), buffer, bytes, size, &written) || written != size) {
        VirtualFreeEx(process.get(), buffer, 0, MEM_RELEASE);
        return 0;
    }
    return (DWORD_PTR)buffer;
}

int RemoteRead(HWND window, DWORD_PTR address, void* bytes, DWORD size) {
    KernelHandle process(OpenWindowProcess(window, PROCESS_VM_OPERATION | PROCESS_VM_READ));
    if (!process.get()) return 0;
    SIZE_T read = 0;
    BOOL ok = ReadProcessMemory(process.get(), (LPCVOID)address, bytes, size, &read);
    return ok && read == size ? 1 : 0;
}


KernelHandle OpenForRelease(HWND window) {
    DWORD before = 0, after = 0;
    GetWindowThreadProcessId(window, &before);
    if (before == 0) return KernelHandle();
    // Without SYNCHRONIZE an ended process is only noticed when its buffers fail to release.
    KernelHandle process(OpenProcess(PROCESS_VM_OPERATION | SYNCHRONIZE, FALSE, before));
    if (!process) process.reset(OpenProcess(PROCESS_VM_OPERATION, FALSE, before));
    // The window still there after the opening: the identifier was not yet another process's.
    GetWindowThreadProcessId(window, &after);
    if (after != before) process.reset();
    return process;
}

int RemoteFreeIn(HANDLE process, DWORD_PTR address) {
    return process && VirtualFreeEx(process, (LPVOID)address, 0, MEM_RELEASE) ? 1 : 0;
}

int RemoteFree(HWND window, DWORD_PTR address) {
    return RemoteFreeIn(OpenForRelease(window).get(), address);
}

bool ProcessEnded(HANDLE process) {
    return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}
