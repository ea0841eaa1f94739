// Cost of the hook library's procedures against baselines made of the same system calls.
//
// MouseProc is called directly over a dialog with 50 child controls; its baseline makes exactly
// the calls the window search and the notification make (the descent, the sibling scan's queries,
// one post to a window that drops it, CallNextHookEx) with nothing around them.
//
// A sent message in a thread the spy does not probe passes no hook of the library's: it is timed
// with the library's hook installed as the spy installs it, against no hook at all. CallWndRetProc
// runs after every sent message of a thread the spy has probed: it is timed set on this thread as
// the spy sets it (the exported procedure, the library's module), against a bare pass-through hook
// of the same kind. A last pairing compiles the responder's source into this program so that both
// procedures sit in the same place of the same chain.
#include "hook/HookShared.h"
#include "hook/TvixHook.h"
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

// The responder's own code, compiled here with its shared record, for the like-for-like pairing.
HookShared hookShared = {0, 0, 0, 0};
HMODULE hModule = 0;
UINT probeMessage = 0;
UINT answerMessage = 0;
#include "hook/ProbeResponder.cpp"

namespace {

const char plainClass[] = "HookBenchPlain";
constexpr UINT benchMessage = WM_APP + 7; // not the probe
HWND sink = 0;                            // receives the posts; they are dropped unread

double NowNs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1e9 / (double)frequency.QuadPart;
}

void DropPosts() {
    MSG msg;
    while (PeekMessageA(&msg, sink, 0, 0, PM_REMOVE)) {
    }
}

DWORD AreaOf(const RECT& r) {
    return ((DWORD)r.right - (DWORD)r.left) * ((DWORD)r.bottom - (DWORD)r.top);
}

// The calls the library's mouse hook makes, and nothing else.
LRESULT CALLBACK BaselineMouseProc(int code, WPARAM wParam, LPARAM lParam) {
    MOUSEHOOKSTRUCT* mouse = (MOUSEHOOKSTRUCT*)lParam;
    POINT point = mouse->pt;
    HWND found = 0;
    for (HWND w = WindowFromPoint(point); w;) {
        found = w;
        POINT client = point;
        ScreenToClient(w, &client);
        HWND child = ChildWindowFromPointEx(w, client, CWP_ALL);
        if (!child || child == found) break;
        w = child;
    }
    if (found) {
        RECT best;
        GetWindowRect(found, &best);
        HWND parent = GetParent(found);
        if (parent) {
            for (HWND cur = GetWindow(found, GW_HWNDNEXT); cur; cur = GetWindow(cur, GW_HWNDNEXT)) {
                RECT r;
                GetWindowRect(cur, &r);
                BOOL holds = PtInRect(&r, point);
                HWND curParent = GetParent(cur);
                BOOL visible = IsWindowVisible(cur);
                if (holds && curParent == parent && visible && AreaOf(r) < AreaOf(best)) {
                    found = cur;
                    best = r;
                }
            }
        }
    }
    mouse->hwnd = found;
    PostMessageA(sink, WM_HOOKNOTIFY, (WPARAM)found, (LPARAM)wParam);
    return CallNextHookEx(0, code, wParam, lParam);
}

LRESULT CALLBACK BarePassThrough(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(0, code, wParam, lParam);
}

struct Stats {
    double median, best;
};

Stats Summarise(std::vector<double> perCall) {
    std::sort(perCall.begin(), perCall.end());
    return Stats{perCall[perCall.size() / 2], perCall.front()};
}

// One way of doing the timed work: set up and taken down outside the timing.
struct Variant {
    std::function<void()> begin, end;
    std::function<void(int)> call;
};

// Runs the two variants in alternating rounds, so that drift in the machine falls on both.
void Compare(int rounds, int calls, const Variant& first, const Variant& second, Stats* a,
             Stats* b) {
    std::vector<double> timesA, timesB;
    for (int round = 0; round < rounds; ++round) {
        for (int order = 0; order < 2; ++order) {
            bool runA = (round + order) % 2 == 0;
            const Variant& v = runA ? first : second;
            if (v.begin) v.begin();
            double start = NowNs();
            for (int i = 0; i < calls; ++i)
                v.call(i);
            double perCall = (NowNs() - start) / calls;
            if (v.end) v.end();
            (runA ? timesA : timesB).push_back(perCall);
            DropPosts();
        }
    }
    *a = Summarise(timesA);
    *b = Summarise(timesB);
}

HWND MakeDialog(std::vector<POINT>* points) {
    HINSTANCE instance = GetModuleHandleA(0);
    HWND dialog =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, "#32770", "Bench dialog",
                        WS_POPUP | WS_CAPTION | WS_VISIBLE, 420, 100, 720, 420, 0, 0, instance, 0);
    const char* kinds[] = {"Button", "Static", "Edit", "Button", "ListBox"};
    for (int i = 0; i < 50; ++i) {
        int column = i % 10, row = i / 10;
        DWORD style = WS_CHILD | WS_VISIBLE | (i % 5 == 3 ? BS_AUTOCHECKBOX : 0);
        HWND control =
            CreateWindowExA(0, kinds[i % 5], "control", style, 10 + 70 * column, 10 + 70 * row, 60,
                            50, dialog, (HMENU)(INT_PTR)(100 + i), instance, 0);
        // Points over the first, middle and last controls in the Z-order, and between them.
        if (i == 0 || i == 24 || i == 49) {
            RECT r;
            GetWindowRect(control, &r);
            points->push_back(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            points->push_back(POINT{r.right + 4, r.bottom + 4});
        }
    }
    return dialog;
}

void PumpAll() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

} // namespace

int main() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = plainClass;
    RegisterClassA(&wc);
    sink = CreateWindowExA(0, plainClass, "sink", WS_POPUP, 0, 0, 1, 1, 0, 0, wc.hInstance, 0);
    HWND receiver =
        CreateWindowExA(0, plainClass, "receiver", WS_POPUP, 0, 0, 1, 1, 0, 0, wc.hInstance, 0);
    std::vector<POINT> points;
    HWND dialog = MakeDialog(&points);
    PumpAll();

    TvixMouseProc mouseProc =
        (TvixMouseProc)GetProcAddress(GetModuleHandleA("TvixHook.dll"), "MouseProc");
    if (!mouseProc) {
        std::printf("TvixHook.dll has no MouseProc\n");
        return 1;
    }

    // The library's record names the sink; its hooks are removed again, so that only the direct
    // calls below run its mouse hook.
    InstallHooks(sink);
    UninstallHooks();

    const int rounds = 11, mouseCalls = 500;
    MOUSEHOOKSTRUCT record = {};
    Variant library{nullptr, nullptr, [&](int i) {
                        record.pt = points[i % points.size()];
                        mouseProc(HC_ACTION, WM_MOUSEMOVE, (LPARAM)&record);
                    }};
    Variant baseline{nullptr, nullptr, [&](int i) {
                         record.pt = points[i % points.size()];
                         BaselineMouseProc(HC_ACTION, WM_MOUSEMOVE, (LPARAM)&record);
                     }};
    Stats libraryStats, baselineStats;
    Compare(rounds, mouseCalls, library, baseline, &libraryStats, &baselineStats);
    std::printf("MouseProc over a dialog with 50 controls (%d calls x %d rounds, median / best):\n",
                mouseCalls, rounds);
    std::printf("  library MouseProc   %10.0f ns  %10.0f ns\n", libraryStats.median,
                libraryStats.best);
    std::printf("  baseline calls      %10.0f ns  %10.0f ns\n", baselineStats.median,
                baselineStats.best);
    std::printf("  ratio               %10.3f     (goal <= 1.10)\n",
                libraryStats.median / baselineStats.median);

    const int sendCalls = 2000;
    HMODULE self = GetModuleHandleA(0);
    DWORD thread = GetCurrentThreadId();
    HHOOK hook = 0;
    auto send = [&](int) { SendMessageA(receiver, benchMessage, 0, 0); };
    auto localHook = [&](HOOKPROC procedure) {
        // With a module, as the library's hook has, so that Wine finds it the same way.
        return [&, procedure] {
            hook = SetWindowsHookExA(WH_CALLWNDPROCRET, procedure, self, thread);
        };
    };
    auto unhook = [&] { UnhookWindowsHookEx(hook); };

    // The library's global hook as the spy installs it, on a thread it does not probe, against
    // no hook; the responder as the spy sets it on a probed thread, against a bare pass-through.
    HMODULE hookLibrary = GetModuleHandleA("TvixHook.dll");
    HOOKPROC exported = (HOOKPROC)(void*)GetProcAddress(hookLibrary, TVIX_RESPONDER_EXPORT);
    if (!exported) {
        std::printf("TvixHook.dll has no %s\n", TVIX_RESPONDER_EXPORT);
        return 1;
    }
    Variant unprobed{[&] { InstallHooks(sink); }, [&] { UninstallHooks(); }, send};
    Variant none{nullptr, nullptr, send};
    Variant shipped{
        [&] { hook = SetWindowsHookExA(WH_CALLWNDPROCRET, exported, hookLibrary, thread); }, unhook,
        send};
    Variant bare{localHook(BarePassThrough), unhook, send};
    Stats unprobedStats, noneStats, shippedStats, bareStats;
    Compare(rounds, sendCalls, unprobed, none, &unprobedStats, &noneStats);
    Compare(rounds, sendCalls, shipped, bare, &shippedStats, &bareStats);

    // The responder's code in the very place of the bare hook.
    probeMessage = RegisterWindowMessageA(TVIX_GETWNDPROC_NAME);
    answerMessage = RegisterWindowMessageA(TVIX_PROBE_ANSWER_NAME);
    hModule = self;
    Variant compiled{localHook(CallWndRetProc), unhook, send};
    Stats compiledStats, bareAgain;
    Compare(rounds, sendCalls, compiled, bare, &compiledStats, &bareAgain);

    std::printf("\nA sent message that is not the probe (%d sends x %d rounds, median / best):\n",
                sendCalls, rounds);
    std::printf("  no hook                          %8.0f ns  %8.0f ns\n", noneStats.median,
                noneStats.best);
    std::printf("  library installed, not probed    %8.0f ns  %8.0f ns\n", unprobedStats.median,
                unprobedStats.best);
    std::printf("  ratio not probed / no hook       %8.3f     (goal <= 1.05)\n",
                unprobedStats.median / noneStats.median);
    std::printf("  responder set on this thread     %8.0f ns  %8.0f ns\n", shippedStats.median,
                shippedStats.best);
    std::printf("  bare pass-through (this thread)  %8.0f ns  %8.0f ns\n", bareStats.median,
                bareStats.best);
    std::printf("  ratio responder / bare           %8.3f     (goal <= 1.05)\n",
                shippedStats.median / bareStats.median);
    std::printf("  responder's code, same place     %8.0f ns  %8.0f ns\n", compiledStats.median,
                compiledStats.best);
    std::printf("  bare pass-through, same place    %8.0f ns  %8.0f ns\n", bareAgain.median,
                bareAgain.best);
    std::printf("  ratio compiled / bare            %8.3f     (goal <= 1.05)\n",
                compiledStats.median / bareAgain.median);

    DestroyWindow(dialog);
    DestroyWindow(receiver);
    DestroyWindow(sink);
    return 0;
}
