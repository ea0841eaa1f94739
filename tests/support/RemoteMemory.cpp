// Implementation of the helpers for another process's memory.
#include "RemoteMemory.h"

namespace tvixtest {

// Any window of the target process will do as owner. If opening the process or allocating fails,
// address_ stays null; the constructor reports nothing, but Write and Read then return false.
ForeignMemory::ForeignMemory(HWND owner, SIZE_T size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(owner, &processId);
    process_.reset(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (process_)
        address_ =
            VirtualAllocEx(process_.get(), 0, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

ForeignMemory::~ForeignMemory() {
    // This runs before the members are destroyed, so the process handle needed for the release is
    // still open.
    if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
}

// The offset counts bytes from the start of the block and is not checked against its size. A
// partial write counts as failure.
bool ForeignMemory::Write(const void* data, SIZE_T size, SIZE_T offset) const {
    SIZE_T written = 0;
    return address_ &&
           WriteProcessMemory(process_.get(), (BYTE*)address_ + offset, data, size, &written) &&
           written == size;
}

bool ForeignMemory::Read(void* data, SIZE_T size, SIZE_T offset) const {
    SIZE_T read = 0;
    return address_ &&
           ReadProcessMemory(process_.get(), (BYTE*)address_ + offset, data, size, &read) &&
           read == size;
}

MEMORY_BASIC_INFORMATION QueryRemote(HANDLE process, DWORD_PTR address) {
    MEMORY_BASIC_INFORMATION info = {};
    // The zeroed result has a null AllocationBase, which lets the slot walk treat an address it
    // cannot query as outside the allocation.
    if (VirtualQueryEx(process, (LPCVOID)address, &info, sizeof info) != sizeof info)
        info = MEMORY_BASIC_INFORMATION{};
    return info;
}

bool ReadRemote(HANDLE process, DWORD_PTR address, void* bytes, SIZE_T size) {
    SIZE_T read = 0;
    // A partial read gives false, and the buffer must then not be used.
    return ReadProcessMemory(process, (LPCVOID)address, bytes, size, &read) && read == size;
}

std::set<DWORD_PTR> SlotShapedAllocations(HANDLE process) {
    std::set<DWORD_PTR> slots;
    MEMORY_BASIC_INFORMATION info;
    DWORD_PTR at = 0;
    // The walk goes from region to region, free ones included, and ends when the query fails
    // beyond the addresses a process can use.
    while (VirtualQueryEx(process, (LPCVOID)at, &info, sizeof info) == sizeof info) {
        DWORD_PTR base = (DWORD_PTR)info.BaseAddress;
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE &&
            info.Protect == PAGE_READWRITE && info.AllocationBase == info.BaseAddress &&
            info.RegionSize == 4096 &&
            QueryRemote(process, base + 4096).AllocationBase != info.AllocationBase)
            slots.insert(base);
        DWORD_PTR next = base + info.RegionSize;
        // Stops the walk should the sum wrap round at the top of the address space, which would
        // start it over.
        if (next <= at) break;
        at = next;
    }
    return slots;
}

} // namespace tvixtest
