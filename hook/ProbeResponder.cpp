// Answers the subclass probe inside the target's process: is its procedure the one its class gives?
#include "HookShared.h"

namespace {

// A genuine sender passes the base of its own fresh 4-byte allocation in this process: one
// committed private read-write page that is the whole allocation, holding its previous answer.
// Anything else gets no write: the address comes from any program that sends the message. A wider
// allocation (a heap's first segment, an application's buffer) is never taken for a slot.
bool IsAnswerSlot(LONG* slot) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(slot, &info, sizeof info) != sizeof info) return false;
    if (info.BaseAddress != slot || info.AllocationBase != slot) return false;
    // Exactly read-write: no PAGE_GUARD, PAGE_NOCACHE or other modifier.
    if (info.State != MEM_COMMIT || info.Type != MEM_PRIVATE || info.Protect != PAGE_READWRITE)
        return false;
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    if (info.RegionSize != system.dwPageSize) return false;
    MEMORY_BASIC_INFORMATION next;
    if (VirtualQuery((const char*)slot + info.RegionSize, &next, sizeof next) == sizeof next &&
        next.AllocationBase == slot)
        return false;
    LONG previous = *slot;
    return previous >= -1 && previous <= 1;
}

// Only the probe is ever created with this library's module handle. Before its first message it
// gets the default procedure, so none of the class's own code (WM_CREATE, WM_DESTROY) sees it; the
// procedure the class gave it is kept in its user data for the comparison. The probe is made
// with the wide call and this guard is a wide hook, so the creation record is the wide one.
LRESULT CALLBACK ProbeCreationProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CBT_CREATEWNDW* creation = (const CBT_CREATEWNDW*)lParam;
        if (creation->lpcs->hInstance == (HINSTANCE)hModule) {
            HWND probe = (HWND)wParam;
            SetWindowLongA(probe, GWL_USERDATA, GetWindowLongA(probe, GWL_WNDPROC));
            SetWindowLongW(probe, GWL_WNDPROC, (LONG)(LONG_PTR)DefWindowProcW);
        }
    }
    return CallNextHookEx(0, code, wParam, lParam);
}

LONG ProbeAnswer(HWND target, const wchar_t* className) {
    DWORD exStyle = (DWORD)GetWindowLongA(target, GWL_EXSTYLE);
    // An MDI child flag would make a real MDI child; the parent must not hear of the probe.
    exStyle = (exStyle & ~(DWORD)WS_EX_MDICHILD) | WS_EX_NOPARENTNOTIFY;
    DWORD style = (DWORD)GetWindowLongA(target, GWL_STYLE) & ~(DWORD)WS_VISIBLE;
    HWND parent = GetParent(target);
    CLIENTCREATESTRUCT mdiClient = {0, 0};
    void* param = lstrcmpW(L"MDIClient", className) == 0 ? &mdiClient : 0;

    HHOOK guard = SetWindowsHookExW(WH_CBT, ProbeCreationProc, hModule, GetCurrentThreadId());
    if (!guard) return -1;
    // Wide, so that a class named outside the code page is found by its own name.
    HWND probe = CreateWindowExW(exStyle, className, 0, style, 0, 0, 0, 0, parent, 0,
                                 (HINSTANCE)hModule, param);
    UnhookWindowsHookEx(guard);

    LONG targetProc = GetWindowLongA(target, GWL_WNDPROC);
    if (!probe) return -1;
    LONG probeProc = GetWindowLongA(probe, GWL_USERDATA);
    DestroyWindow(probe);
    return probeProc != targetProc ? 1 : 0;
}

void AnswerProbe(HWND target, LONG* slot) {
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    if (process != GetCurrentProcessId()) return;
    if (!IsAnswerSlot(slot)) return;
    wchar_t className[128];
    if (GetClassNameW(target, className, sizeof className / sizeof className[0]) == 0) return;
    LONG answer = ProbeAnswer(target, className);
    // The probe ran code of this process (its own hooks among it): look again right before writing.
    if (IsAnswerSlot(slot)) *slot = answer;
}

} // namespace

extern "C" LRESULT CALLBACK CallWndRetProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) {
        const CWPRETSTRUCT* call = (const CWPRETSTRUCT*)lParam;
        UINT probeMessage = hookShared.getWndProcMsg;
        if (call->message == probeMessage && probeMessage != 0)
            AnswerProbe(call->hwnd, (LONG*)call->lParam);
    }
    // The handle is ignored: each thread the program probes carries a hook of its own.
    return CallNextHookEx(0, code, wParam, lParam);
}
