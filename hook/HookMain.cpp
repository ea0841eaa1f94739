// The library's entry point, its shared record and this process's module handle.
#include "HookShared.h"
#include "MessageRecorder.h"
#include "TvixHook.h"

#ifdef _MSC_VER
#pragma section(".shared", read, write, shared)
#define HOOK_SHARED_SECTION __declspec(allocate(".shared"))
#else
#define HOOK_SHARED_SECTION __attribute__((section(".shared"), shared))
#endif

HOOK_SHARED_SECTION HookShared hookShared = {0, 0, 0, 0};
HMODULE hModule = 0;
UINT probeMessage = 0;
UINT answerMessage = 0;

extern "C" BOOL WINAPI HookDllEntry(HINSTANCE module, DWORD reason, LPVOID reserved) {
    hModule = module;
    if (reason == DLL_PROCESS_ATTACH) {
        probeMessage = RegisterWindowMessageA(TVIX_GETWNDPROC_NAME);
        answerMessage = RegisterWindowMessageA(TVIX_PROBE_ANSWER_NAME);
        StartRecorder();
    }
    // A log's memory never outlives its thread, nor the library in a process that goes on.
    if (reason == DLL_THREAD_DETACH) ReleaseThreadLogs();
    if (reason == DLL_PROCESS_DETACH && reserved == 0) ReleaseAllLogs();
    return TRUE;
}
