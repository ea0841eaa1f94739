// The library's entry point, its shared record, the hook installation and the mouse hook.
#define TVIXHOOK_BUILD
#include "TvixHook.h"
#include "HookShared.h"
#include "WindowAtPoint.h"

#ifdef _MSC_VER
#pragma section(".shared", read, write, shared)
#define HOOK_SHARED_SECTION __declspec(allocate(".shared"))
#else
#define HOOK_SHARED_SECTION __attribute__((section(".shared"), shared))
#endif

HOOK_SHARED_SECTION HookShared hookShared = {0, 0, 0, 0};
HMODULE hModule = 0;

extern "C" BOOL WINAPI HookDllEntry(HINSTANCE module, DWORD reason, LPVOID) {
    hModule = module;
    if (reason == DLL_PROCESS_ATTACH) hookShared.getWndProcMsg = RegisterWindowMessageA(TVIX_GETWNDPROC_NAME);
    return TRUE;
}

extern "C" LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && wParam != WM_LBUTTONDOWN && lParam) {
        MOUSEHOOKSTRUCT* mouse = (MOUSEHOOKSTRUCT*)lParam;
        HWND found = FindWindowAtPoint(mouse->pt);
        // Later hooks in the chain see the window the spy shows.
        mouse->hwnd = found;
        PostMessageA(hookShared.hNotifyWnd, WM_HOOKNOTIFY, (WPARAM)found, (LPARAM)wParam);
    }
    return CallNextHookEx(hookShared.hMouseHook, code, wParam, lParam);
}

TVIXHOOK_API HHOOK __cdecl InstallHooks(HWND notifyWindow) {
    // The window is known before any hook can run.
    hookShared.hNotifyWnd = notifyWindow;
    hookShared.hMouseHook = SetWindowsHookExA(WH_MOUSE, MouseProc, hModule, 0);
    hookShared.hCallWndRetHook = SetWindowsHookExA(WH_CALLWNDPROCRET, CallWndRetProc, hModule, 0);
    return hookShared.hCallWndRetHook;
}

TVIXHOOK_API BOOL __cdecl UninstallHooks(void) {
    UnhookWindowsHookEx(hookShared.hMouseHook);
    return UnhookWindowsHookEx(hookShared.hCallWndRetHook);
}
