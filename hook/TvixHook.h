// What TvixHook.dll offers the program: its two imported exports and the messages the hooks speak.
#pragma once

#include <windows.h>

// Posted by the mouse hook to the spy: wParam the window under the cursor (0 for none),
// lParam the mouse message the hook saw.
#define WM_HOOKNOTIFY (WM_USER + 6)

// Registered name of the subclass probe message; lParam is the address of the answer slot.
#define TVIX_GETWNDPROC_NAME "WM_GETWNDPROC"

#ifdef TVIXHOOK_BUILD
// The def file names the exports, undecorated.
#define TVIXHOOK_API extern "C"
#else
#define TVIXHOOK_API extern "C" __declspec(dllimport)
#endif

// Sets the global mouse hook, notifying notifyWindow; TRUE when it was set.
TVIXHOOK_API BOOL __cdecl InstallHooks(HWND notifyWindow);
// Removes the mouse hook this process set; TRUE when it was removed.
TVIXHOOK_API BOOL __cdecl UninstallHooks(void);

// The exported mouse hook procedure, for callers that look it up with GetProcAddress.
typedef LRESULT(CALLBACK* TvixMouseProc)(int code, WPARAM wParam, LPARAM lParam);

// The export that answers the probe: a WH_CALLWNDPROCRET procedure, set with the library's module
// on each thread whose windows are probed (found with GetProcAddress).
#define TVIX_RESPONDER_EXPORT "CallWndRetProc"
