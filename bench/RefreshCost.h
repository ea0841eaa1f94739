// What the benchmarks of the refresh share: timing a body, the calls a refresh cannot avoid, and
// the program's pages built in the benchmark's own process.
#pragma once

#include "hook/TvixHook.h"
#include "pages/InfoPages.h"
#include "tests/unit/ProgramPages.h"
#include <windows.h>

namespace tvixbench {

inline double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) * 1e6 / (double)frequency.QuadPart;
}

// Microseconds per call of the body, after a few calls that are not timed.
template <typename Body> double MicrosecondsPerCall(Body body, int calls, int warmUp = 50) {
    for (int i = 0; i < warmUp; ++i)
        body();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < calls; ++i)
        body();
    QueryPerformanceCounter(&end);
    return Microseconds(start, end) / calls;
}

inline void PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline HANDLE OpenTargetProcess(HWND target, DWORD access) {
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    return OpenProcess(access, FALSE, process);
}

// What a refresh must ask of the target and its process, in the same number and order, with none
// of the pages' own work: the text, the window information (once for the refresh and once for
// each size write-back, with its asynchronous SetWindowPos), the window and class words, the
// pixel, and the probe's send, fence and posted answer.
inline void UnavoidableCalls(HWND target) {
    wchar_t text[128];
    DWORD_PTR result = 0;
    SendMessageTimeoutW(target, WM_GETTEXT, 128, (LPARAM)text, SMTO_ABORTIFHUNG, 200, &result);
    WINDOWINFO info = {};
    info.cbSize = sizeof info;
    GetWindowInfo(target, &info);
    for (int writeBack = 0; writeBack < 2; ++writeBack) {
        WINDOWINFO current = {};
        current.cbSize = sizeof current;
        GetWindowInfo(target, &current);
        SetWindowPos(target, 0, 0, 0, current.rcWindow.right - current.rcWindow.left,
                     current.rcWindow.bottom - current.rcWindow.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    }
    GetWindowLongA(target, GWL_WNDPROC);
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    GetWindowLongA(target, GWL_USERDATA);
    GetWindowLongA(target, 0);
    GetClassLongA(target, GCL_CBWNDEXTRA);

    HDC dc = GetWindowDC(target);
    POINT cursor;
    GetCursorPos(&cursor);
    GetPixel(dc, cursor.x - info.rcWindow.left, cursor.y - info.rcWindow.top);
    ReleaseDC(target, dc);

    // The process opened to ask about it; the probe names a message-only window of this thread,
    // and its answer is taken from there.
    HANDLE asked = OpenTargetProcess(target, PROCESS_QUERY_LIMITED_INFORMATION);
    if (asked) CloseHandle(asked);
    static const HWND answers =
        CreateWindowExW(0, L"Static", 0, 0, 0, 0, 0, 0, HWND_MESSAGE, 0, GetModuleHandleW(0), 0);
    const UINT answerMessage = RegisterWindowMessageA(TVIX_PROBE_ANSWER_NAME);
    SendMessageTimeoutA(target, RegisterWindowMessageA(TVIX_GETWNDPROC_NAME), (WPARAM)answers,
                        0x5eed, SMTO_ABORTIFHUNG, 200, &result);
    SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &result);
    MSG answer;
    while (PeekMessageW(&answer, answers, answerMessage, answerMessage, PM_REMOVE | PM_NOYIELD)) {
    }

    wchar_t name[128];
    GetClassNameW(target, name, 128);
    GetClassLongA(target, 0);
    GetClassLongA(target, GCL_CBCLSEXTRA);
    GetClassLongA(target, GCL_STYLE);
}

// The main dialog's template, shown, with the pages as Tvix builds them and the library's hook
// set as Tvix sets it, in this process; 0 when the dialog could not be made.
inline HWND CreateBenchPages(const TrackingState& tracking) {
    HWND dialog = tvixtest::CreateProgramPages(tracking);
    if (!dialog) return 0;
    ShowWindow(dialog, SW_SHOW);
    InstallHooks(dialog);
    PumpPending();
    return dialog;
}

} // namespace tvixbench
