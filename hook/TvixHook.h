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

// Sets both global hooks, notifying notifyWindow; TRUE when both were set.
TVIXHOOK_API BOOL __cdecl InstallHooks(HWND notifyWindow);
// Removes the hooks this process set; the result of the second unhook.
TVIXHOOK_API BOOL __cdecl UninstallHooks(void);

// The exported mouse hook procedure, for callers that look it up with GetProcAddress.
typedef LRESULT(CALLBACK* TvixMouseProc)(int code, WPARAM wParam, LPARAM lParam);
