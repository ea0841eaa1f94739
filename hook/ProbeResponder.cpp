// Answers the subclass probe inside the target's process: is its procedure the one its class gives?
#include "HookShared.h"

namespace {

// The window that takes the answer, named by the sender in wParam. Window handles keep 32
// significant bits, and a 32-bit sender's reaches a 64-bit receiver sign- or zero-extended: the
// handle is taken from its low 32 bits.
HWND AnswerWindow(WPARAM wParam) {
    return (HWND)(LONG_PTR)(LONG)(DWORD)wParam;
}

// The probe is the first window created on its thread while the guard is set. It is made with the
// class's own module, so that a class of the application is found; before its first message it
// gets the default procedure, so none of the class's own code (WM_NCCREATE, WM_CREATE, WM_DESTROY)
// sees it. The procedure the class gave it is kept for the comparison, read in the target's
// character set. One probe at a time in a process: a thread that probes meanwhile gets -1.
struct ProbeGuard {
    volatile LONG busy;
    DWORD thread;
    bool wide;  // the target is a Unicode window
    bool taken; // the probe's creation was seen
    LONG_PTR classProcedure;
};

ProbeGuard guard;

LRESULT CALLBACK ProbeCreationProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !guard.taken && guard.thread == GetCurrentThreadId()) {
        guard.taken = true;
        HWND probe = (HWND)wParam;
        guard.classProcedure = guard.wide ? GetWindowLongPtrW(probe, GWLP_WNDPROC)
                                          : GetWindowLongPtrA(probe, GWLP_WNDPROC);
        if (IsWindowUnicode(probe))
            SetWindowLongPtrW(probe, GWLP_WNDPROC, (LONG_PTR)DefWindowProcW);
        else
            SetWindowLongPtrA(probe, GWLP_WNDPROC, (LONG_PTR)DefWindowProcA);
    }
    return CallNextHookEx(0, code, wParam, lParam);
}

// The target's class name in its own character set; false when it has none.
struct ClassName {
    wchar_t wide[128];
    char narrow[128];
};

bool ReadClassName(HWND target, bool wide, ClassName* name) {
    if (wide) return GetClassNameW(target, name->wide, sizeof name->wide / sizeof(wchar_t)) != 0;
    return GetClassNameA(target, name->narrow, sizeof name->narrow) != 0;
}

// A window of the class made as the target's own form makes it: for a class with procedures of
// both sets (Edit, Button), CreateWindowExA gives an ANSI window and CreateWindowExW a Unicode one.
HWND CreateProbe(HWND target, bool wide, const ClassName& name) {
    DWORD exStyle = (DWORD)GetWindowLongW(target, GWL_EXSTYLE);
    // An MDI child flag would make a real MDI child; the parent must not hear of the probe.
    exStyle = (exStyle & ~(DWORD)WS_EX_MDICHILD) | WS_EX_NOPARENTNOTIFY;
    DWORD style = (DWORD)GetWindowLongW(target, GWL_STYLE) & ~(DWORD)WS_VISIBLE;
    HWND parent = GetParent(target);
    HINSTANCE module = (HINSTANCE)GetClassLongPtrW(target, GCLP_HMODULE);
    CLIENTCREATESTRUCT mdiClient = {0, 0};
    bool mdi =
        wide ? lstrcmpW(L"MDIClient", name.wide) == 0 : lstrcmpA("MDIClient", name.narrow) == 0;
    void* param = mdi ? &mdiClient : 0;
    if (wide)
        return CreateWindowExW(exStyle, name.wide, 0, style, 0, 0, 0, 0, parent, 0, module, param);
    return CreateWindowExA(exStyle, name.narrow, 0, style, 0, 0, 0, 0, parent, 0, module, param);
}

LONG ProbeAnswer(HWND target, bool wide, const ClassName& name) {
    if (InterlockedCompareExchange(&guard.busy, 1, 0) != 0) return -1;
    guard.thread = GetCurrentThreadId();
    guard.wide = wide;
    guard.taken = false;
    guard.classProcedure = 0;
    HHOOK cbt = SetWindowsHookExW(WH_CBT, ProbeCreationProc, hModule, GetCurrentThreadId());
    HWND probe = cbt ? CreateProbe(target, wide, name) : 0;
    if (cbt) UnhookWindowsHookEx(cbt);
    bool guarded = guard.taken;
    LONG_PTR classProcedure = guard.classProcedure;
    guard.thread = 0;
    InterlockedExchange(&guard.busy, 0);

    if (!probe) return -1;
    DestroyWindow(probe);
    if (!guarded) return -1;
    LONG_PTR targetProcedure =
        wide ? GetWindowLongPtrW(target, GWLP_WNDPROC) : GetWindowLongPtrA(target, GWLP_WNDPROC);
    return classProcedure != targetProcedure ? 1 : 0;
}

// The answer travels back as a posted message that carries the probe's serial: nothing of this
// process's memory is written, whatever a sender passes, and a late answer is only a message the
// sender drops.
void AnswerProbe(HWND target, WPARAM wParam, LPARAM lParam) {
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    if (process != GetCurrentProcessId()) return;
    HWND answerWindow = AnswerWindow(wParam);
    if (!answerMessage || !IsWindow(answerWindow)) return; // nobody to tell: no probe made
    // Compared in the window's own character set: read in the other one, a procedure comes back as
    // a call handle, not as itself.
    bool wide = IsWindowUnicode(target) != FALSE;
    ClassName name;
    if (!ReadClassName(target, wide, &name)) return;
    LONG answer = ProbeAnswer(target, wide, name);
    PostMessageW(answerWindow, answerMessage, (WPARAM)(DWORD)lParam, (LPARAM)answer);
}

} // namespace

extern "C" LRESULT CALLBACK CallWndRetProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) {
        const CWPRETSTRUCT* call = (const CWPRETSTRUCT*)lParam;
        // This process's own registration: the shared record is writable by any process.
        if (call->message == probeMessage && probeMessage != 0)
            AnswerProbe(call->hwnd, call->wParam, call->lParam);
    }
    // The handle is ignored: each thread the program probes carries a hook of its own.
    return CallNextHookEx(0, code, wParam, lParam);
}
