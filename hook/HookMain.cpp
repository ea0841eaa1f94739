// The library's entry point, its shared record, the mouse hook and its installation.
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

namespace {

// The hook this process set. With two copies of the spy the shared record names only the later
// copy's; each copy must still remove its own, since Wine keeps the hooks of a process that has
// ended and would go on calling them in every process on the desktop.
HHOOK ownMouseHook = 0;

} // namespace

extern "C" BOOL WINAPI HookDllEntry(HINSTANCE module, DWORD reason, LPVOID) {
    hModule = module;
    if (reason == DLL_PROCESS_ATTACH)
        hookShared.getWndProcMsg = RegisterWindowMessageA(TVIX_GETWNDPROC_NAME);
    return TRUE;
}

extern "C" LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0 && wParam != WM_LBUTTONDOWN && lParam) {
        MOUSEHOOKSTRUCT* mouse = (MOUSEHOOKSTRUCT*)lParam;
        HWND found = FindWindowAtPoint(mouse->pt);
        // Later hooks in the chain see the window the spy shows.
        mouse->hwnd = found;
        // A null window would make the post a message to the hooked thread itself.
        HWND notify = hookShared.hNotifyWnd;
        if (notify) PostMessageA(notify, WM_HOOKNOTIFY, (WPARAM)found, (LPARAM)wParam);
    }
    return CallNextHookEx(hookShared.hMouseHook, code, wParam, lParam);
}

TVIXHOOK_API BOOL __cdecl InstallHooks(HWND notifyWindow) {
    // The window is known before any hook can run.
    hookShared.hNotifyWnd = notifyWindow;
    ownMouseHook = SetWindowsHookExA(WH_MOUSE, MouseProc, hModule, 0);
    hookShared.hMouseHook = ownMouseHook;
    hookShared.hCallWndRetHook = 0;
    return ownMouseHook != 0;
}

TVIXHOOK_API BOOL __cdecl UninstallHooks(void) {
    BOOL removed = UnhookWindowsHookEx(ownMouseHook);
    ownMouseHook = 0;
    return removed;
}
