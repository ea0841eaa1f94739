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

} // namespace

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
