// What TvixHook.dll offers the program: its two imported exports and the messages the hooks speak.
#pragma once

#include <windows.h>

// Posted by the mouse hook to the spy: wParam the window under the cursor (0 for none),
// lParam the mouse message the hook saw.
#define WM_HOOKNOTIFY (WM_USER + 6)

// Registered name of the subclass probe message: wParam the window that takes the answer, lParam
// the probe's serial. The responder writes no memory: it posts its answer.
#define TVIX_GETWNDPROC_NAME "WM_GETWNDPROC"
// Registered name of the answer, posted by the responder to the probe's wParam window: wParam the
// probe's serial (32 bits), lParam 1 subclassed, 0 not, -1 undetermined (no probe window).
#define TVIX_PROBE_ANSWER_NAME "TvixProbeAnswer"

#ifdef TVIXHOOK_BUILD
// The def file names the exports, undecorated.
#define TVIXHOOK_API extern "C"
#else
#define TVIXHOOK_API extern "C" __declspec(dllimport)
#endif

// Sets the mouse hook that notifies notifyWindow; TRUE when it was set. On 32-bit Windows it is
// the global WH_MOUSE hook, run in the process under the cursor. On 64-bit Windows (the program
// under WoW64), where 64-bit programs cannot load this library, it is a WH_MOUSE_LL hook run by a
// thread of the library's own in the calling process; no library is mapped anywhere then.
TVIXHOOK_API BOOL __cdecl InstallHooks(HWND notifyWindow);
// Removes the mouse hook this process set; TRUE when it was removed.
TVIXHOOK_API BOOL __cdecl UninstallHooks(void);

// The exported mouse hook procedures (MouseProc, and the low-level one), for callers that look
// them up with GetProcAddress.
typedef LRESULT(CALLBACK* TvixMouseProc)(int code, WPARAM wParam, LPARAM lParam);
#define TVIX_LOW_LEVEL_MOUSE_EXPORT "LowLevelMouseProc"

#ifndef TVIXHOOK_BUILD
// The library as the program has loaded it: a hook set with this module on another thread makes
// that thread load it too.
inline HMODULE TvixHookModule() {
    HMODULE module = 0;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&InstallHooks, &module);
    return module;
}
#endif

// The export that answers the probe: a WH_CALLWNDPROCRET procedure, set with the library's module
// on each thread whose windows are probed (found with GetProcAddress).
#define TVIX_RESPONDER_EXPORT "CallWndRetProc"
