// Tvix on 64-bit Windows (run by scripts/bench.sh in a 64-bit prefix, Tvix under WoW64): what an
// in-process sent message costs on a 64-bit thread Tvix never probed, with no Tvix, with Tvix and
// its companion running, and with the global 32-bit hooks Tvix set before it had a companion; what
// it costs on the 64-bit thread the companion's responder is set on; and what reading a 64-bit
// window's values through the companion costs against the same reads of a 32-bit window made in
// Tvix's own process.
#include "bench/RefreshCost.h"
#include "helper/CompanionProtocol.h"
#include "hook/TvixHook.h"
#include "companion/CompanionLink.h"
#include "tests/fixture/BitnessProtocol.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CompanionStarter.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/Paths.h"
#include "tests/support/ProbeDriver.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "win32/Bitness.h"
#include "win32/Random.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace tvixbench;
using namespace tvixtest;

namespace {

constexpr int rounds = 7;
constexpr int reads = 2000;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nanoseconds per in-process send on the fixture's thread (0 main, 1 thread B), median of rounds.
double SendNs(const Fixture& fixture, int thread) {
    std::vector<double> costs;
    for (int round = 0; round < rounds; ++round)
        costs.push_back((double)fixture.Command(bitness::SendCost, thread) / 10);
    return Median(costs);
}

// The hooks Tvix set on the whole desktop before it had a companion: its library's mouse hook and
// its responder, global, from this 32-bit process.
struct ReplacedHooks {
    ReplacedHooks() {
        HMODULE library = LoadLibraryA(HookLibraryPath().c_str());
        mouse.reset(SetWindowsHookExW(
            WH_MOUSE, (HOOKPROC)(void*)GetProcAddress(library, "MouseProc"), library, 0));
        responder.reset(SetWindowsHookExW(
            WH_CALLWNDPROCRET, (HOOKPROC)(void*)GetProcAddress(library, TVIX_RESPONDER_EXPORT),
            library, 0));
    }
    HookHandle mouse, responder;
};

// ---- A companion of the benchmark's own, for the reads.

CompanionLink link;
UINT helloMessage;
unsigned char secret[companionSecretSize];

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) return link.TakeReply((HWND)wParam, (const COPYDATASTRUCT*)lParam);
    if (message == helloMessage) link.Connect(window, (HWND)wParam, secret);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Starts the companion as Tvix starts it, for the owner window; true once it has said hello.
bool StartCompanion(HWND owner, ChildProcess* process) {
    return RandomBytes(secret, sizeof secret) && StartCompanionFor(owner, secret, process) &&
           WaitFor([] { return link.Connected(); }, 10000);
}

// The reads a refresh makes of a 32-bit window's four words, as the pages make them.
void LocalReads(HWND window) {
    volatile LONG sink = GetWindowLongA(window, GWL_WNDPROC) +
                         GetWindowLongA(window, GWL_USERDATA) + GetWindowLongA(window, 0) +
                         (LONG)GetClassLongA(window, 0);
    (void)sink;
}

} // namespace

int main() {
    if (!RunsOn64BitWindows()) {
        std::printf("not under WoW64: run in a 64-bit prefix (scripts/bench.sh does)\n");
        return 1;
    }
    Fixture narrow, wide;
    if (!narrow.Start("bitness") || !wide.Start("bitness", Fixture64ExePath())) return 1;

    SendNs(wide, 1); // a process just started is slow at first
    double alone = SendNs(wide, 1);
    double replaced;
    {
        ReplacedHooks hooks;
        replaced = SendNs(wide, 1);
    }
    double withTvix, probed, probedAlone = SendNs(wide, 0);
    {
        Tvix tvix;
        if (!tvix.StartEnglish()) return 1;
        ProbeSpy spy(tvix.Dialog());
        HWND subclassed = wide.Window(bitness::EditWSub);
        WaitFor(
            [&] {
                spy.Report(subclassed);
                return WaitFor([&] { return spy.Box() == BST_CHECKED; }, 300);
            },
            10000);
        withTvix = SendNs(wide, 1);
        probed = SendNs(wide, 0);
        tvix.Close();
    }
    std::printf("sent message on a 64-bit thread Tvix never probed: %.1f ns alone, %.1f ns with "
                "Tvix (ratio %.2f), %.1f ns with the global 32-bit hooks Tvix used to set "
                "(ratio %.0f)\n",
                alone, withTvix, withTvix / alone, replaced, replaced / alone);
    std::printf("sent message on the 64-bit thread the companion's responder is set on: %.1f ns "
                "against %.1f ns (ratio %.0f)\n",
                probed, probedAlone, probed / probedAlone);

    helloMessage = RegisterWindowMessageW(TVIX_COMPANION_HELLO_NAME);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(0);
    wc.lpszClassName = L"Wow64BenchOwner";
    RegisterClassW(&wc);
    HWND owner =
        CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, 0, 0, wc.hInstance, 0);
    ChildProcess companion;
    if (!StartCompanion(owner, &companion)) return 1;
    HWND wideMain = wide.Window(bitness::Main), narrowMain = narrow.Window(bitness::Main);
    std::vector<double> throughCompanion, here;
    CompanionValues values;
    for (int round = 0; round < rounds; ++round) {
        throughCompanion.push_back(
            MicrosecondsPerCall([&] { link.Read(wideMain, &values); }, reads / 10, 10));
        here.push_back(MicrosecondsPerCall([&] { LocalReads(narrowMain); }, reads));
    }
    double viaCompanion = Median(throughCompanion), local = Median(here);
    std::printf("a 64-bit window's four words through the companion: %.1f us against %.1f us for "
                "a 32-bit window's read here (ratio %.1f); user data read 0x%llx\n",
                viaCompanion, local, viaCompanion / local, values.userData);
    link.Quit();
    companion.WaitExit(5000);
    DestroyWindow(owner);
    return 0;
}
