// Times the refresh of the pages for a window of another process against the cross-process calls
// it cannot avoid, issued alone; prints microseconds per refresh, the ratio and refreshes per
// second.
#include "hook/TvixHook.h"
#include "pages/InfoPages.h"
#include "res/resource.h"
#include "tests/fixture/PagesProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/WindowQueries.h"
#include <cstdio>

using namespace tvixtest;

namespace {

constexpr int warmUp = 50;
constexpr int rounds = 2000;
// Every field changing makes a refresh several times dearer; fewer calls measure it as well.
constexpr int changingRounds = 400;

double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) * 1e6 / (double)frequency.QuadPart;
}

template <typename Body> double MicrosecondsPerCall(Body body, int calls = rounds) {
    for (int i = 0; i < warmUp; ++i)
        body();
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < calls; ++i)
        body();
    QueryPerformanceCounter(&end);
    return Microseconds(start, end) / calls;
}

INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

void PumpPending() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

HANDLE OpenTargetProcess(HWND target, DWORD access) {
    DWORD process = 0;
    GetWindowThreadProcessId(target, &process);
    return OpenProcess(access, FALSE, process);
}

// What a refresh must ask of the target and its process, in the same number and order, with none
// of the pages' own work: the text, the window information (once for the refresh and once for
// each size write-back, with its asynchronous SetWindowPos), the window and class words, the
// pixel, and the probe's slot, send, fence, read and release.
void UnavoidableCalls(HWND target) {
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

    LONG answer = 0;
    HANDLE writer = OpenTargetProcess(target, PROCESS_VM_OPERATION | PROCESS_VM_WRITE);
    void* slot = VirtualAllocEx(writer, 0, sizeof answer, MEM_COMMIT, PAGE_READWRITE);
    SIZE_T moved = 0;
    WriteProcessMemory(writer, slot, &answer, sizeof answer, &moved);
    CloseHandle(writer);
    SendMessageTimeoutA(target, RegisterWindowMessageA(TVIX_GETWNDPROC_NAME), 0, (LPARAM)slot,
                        SMTO_ABORTIFHUNG, 200, &result);
    SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &result);
    HANDLE reader = OpenTargetProcess(target, PROCESS_VM_OPERATION | PROCESS_VM_READ);
    ReadProcessMemory(reader, slot, &answer, sizeof answer, &moved);
    CloseHandle(reader);
    HANDLE freer = OpenTargetProcess(target, PROCESS_VM_OPERATION);
    VirtualFreeEx(freer, slot, 0, MEM_RELEASE);
    CloseHandle(freer);

    wchar_t name[128];
    GetClassNameW(target, name, 128);
    GetClassLongA(target, 0);
    GetClassLongA(target, GCL_CBCLSEXTRA);
    GetClassLongA(target, GCL_STYLE);
}

} // namespace

int main() {
    Fixture fixture;
    if (!fixture.Start("pages_props")) {
        std::printf("the fixture did not start\n");
        return 1;
    }
    HWND target = fixture.Window(PagesMain);
    POINT centre = CenterOf(target);
    SetCursorPos(centre.x, centre.y);

    // The main dialog's template with the pages as Tvix builds them, and the library's hooks set
    // as Tvix sets them (every message to the pages' controls passes them), in this process.
    HINSTANCE instance = GetModuleHandleA(0);
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), 0, InertDialogProc, 0);
    if (!dialog) {
        std::printf("the main dialog was not created\n");
        return 1;
    }
    ShowWindow(dialog, SW_SHOW);
    TrackingState tracking = {1, target, 0};
    CreateInfoPages(dialog, instance, tracking);
    SetNumberFormat("0x%lx");
    InstallHooks(dialog);
    PumpPending();

    double refresh = MicrosecondsPerCall([] { RefreshWindowInfo(); });
    double baseline = MicrosecondsPerCall([&] { UnavoidableCalls(target); });
    double painted = MicrosecondsPerCall([] {
        RefreshWindowInfo();
        PumpPending();
    });
    // The worst case: every notification names another window, so every field changes.
    HWND other = fixture.Window(PagesPopup);
    int turn = 0;
    double alternating = MicrosecondsPerCall(
        [&] {
            tracking.target = (++turn & 1) ? other : target;
            RefreshWindowInfo();
        },
        changingRounds);
    double alternatingBaseline = MicrosecondsPerCall(
        [&] { UnavoidableCalls((++turn & 1) ? other : target); }, changingRounds);
    double alternatingPainted = MicrosecondsPerCall(
        [&] {
            tracking.target = (++turn & 1) ? other : target;
            RefreshWindowInfo();
            PumpPending();
        },
        changingRounds);
    tracking.target = target;
    RefreshWindowInfo();

    std::printf("refresh of a window in another process, %d calls each\n", rounds);
    std::printf("RefreshWindowInfo:                          %8.1f us per refresh\n", refresh);
    std::printf("baseline (the same sends and queries alone): %8.1f us\n", baseline);
    std::printf("ratio:                                      %8.2f (goal <= 1.5)\n",
                refresh / baseline);
    std::printf("refreshes per second:                       %8.0f (a 1000 Hz mouse needs 1000)\n",
                1e6 / refresh);
    std::printf("with the repaint each refresh causes:       %8.1f us, %.0f per second\n", painted,
                1e6 / painted);
    std::printf("alternating between two windows (every field changes), %d calls each\n",
                changingRounds);
    std::printf("RefreshWindowInfo:                          %8.1f us per refresh\n", alternating);
    std::printf("baseline:                                   %8.1f us\n", alternatingBaseline);
    std::printf("ratio:                                      %8.2f\n",
                alternating / alternatingBaseline);
    std::printf("refreshes per second:                       %8.0f\n", 1e6 / alternating);
    std::printf("with the repaint each refresh causes:       %8.1f us, %.0f per second\n",
                alternatingPainted, 1e6 / alternatingPainted);

    UninstallHooks();
    DestroyWindow(dialog);
    return 0;
}
