// The real cursor swept at 125 Hz across a row of 20 controls of another process while Tvix runs:
// how long after the cursor stops the pages show the control under it, how stale the shown window
// is in the sweep's last half second, how soon a tab clicked right after a sweep shows, what one
// refresh of those controls costs against the calls it cannot avoid, and what a sent message
// costs in a process Tvix is not probing.
#include "bench/RefreshCost.h"
#include "pages/ProbeResponders.h"
#include "tests/fixture/SweepProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Mouse.h"
#include "tests/support/RemoteMemory.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <commctrl.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <thread>
#include <vector>

using namespace tvixbench;
using namespace tvixtest;

namespace {

constexpr int pixelsPerStep = 6; // the row's width crossed in about a second
constexpr int runsPerLength = 3;
constexpr DWORD sweepLengthsMs[] = {1000, 2000, 4000};
constexpr double lastPartMs = 500;
constexpr int refreshCalls = 400;
constexpr int sendCalls = 20000;

struct Row {
    HWND controls[sweepControlCount];
    RECT rects[sweepControlCount];

    int ControlAt(POINT p) const {
        for (int i = 0; i < sweepControlCount; ++i)
            if (PtInRect(&rects[i], p)) return i;
        return -1;
    }
    POINT Centre(int i) const {
        return POINT{(rects[i].left + rects[i].right) / 2, (rects[i].top + rects[i].bottom) / 2};
    }
};

struct Step {
    double at;
    int control; // under the cursor from then on, -1 for none
};

struct Sample {
    double at;
    int shown; // the row's control Tvix showed then, -1 for any other window
};

// The row's control the page shown (Interface) names by its text, "Control N"; -1 for any other.
int ShownControl(const Tvix& tvix) {
    wchar_t text[64] = L"";
    if (SendBoundedW(tvix.Control(IDC_WINDOW_TEXT), WM_GETTEXT, 64, (LPARAM)text) == noAnswer)
        return -1;
    int number = 0;
    if (std::swscanf(text, L"Control %d", &number) != 1) return -1;
    return number >= 1 && number <= sweepControlCount ? number - 1 : -1;
}

// The window the hidden Inside page names by its handle, written once Tvix's queue is idle.
HWND InsideHandle(const Tvix& tvix) {
    wchar_t text[32] = L"";
    if (SendBoundedW(tvix.Control(IDC_HANDLE), WM_GETTEXT, 32, (LPARAM)text) == noAnswer) return 0;
    return (HWND)(DWORD_PTR)std::wcstoul(text, 0, 16);
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long ago the shown control was last under the cursor: 0 while it still is.
double Staleness(const Sample& sample, const std::vector<Step>& steps, double sweepStart) {
    int last = -1; // the last step at or before the sample
    for (int i = 0; i < (int)steps.size() && steps[i].at <= sample.at; ++i)
        last = i;
    if (last >= 0 && steps[last].control == sample.shown) return 0;
    for (int i = last; i >= 0; --i)
        if (steps[i].control == sample.shown) return sample.at - steps[i + 1].at;
    return sample.at - sweepStart;
}

// The screen rectangle of one of Tvix's tabs, asked of its tab control in Tvix's process.
RECT TabRect(const Tvix& tvix, int index) {
    HWND tab = tvix.Control(IDC_TAB);
    RECT r = {0, 0, 0, 0};
    ForeignMemory place(tab, sizeof r);
    if (SendBoundedW(tab, TCM_GETITEMRECT, index, (LPARAM)place.Address()) == noAnswer ||
        !place.Read(&r, sizeof r))
        return RECT{0, 0, 0, 0};
    MapWindowPoints(tab, HWND_DESKTOP, (POINT*)&r, 2);
    return r;
}

// A click on a tab, made as soon as the sweep stops: how long until Tvix shows that tab; -1 when
// it never does.
double ClickTab(const Tvix& tvix, int index) {
    RECT r = TabRect(tvix, index);
    MoveCursor((r.left + r.right) / 2, (r.top + r.bottom) / 2, false);
    double start = NowMs();
    LeftDown();
    LeftUp();
    HWND tab = tvix.Control(IDC_TAB);
    while (NowMs() - start < 10000)
        if (SendBoundedW(tab, TCM_GETCURSEL) == index) return NowMs() - start;
    return -1;
}

struct RunResult {
    double settleMs;   // until the page shown names the control under the cursor; -1: never
    double allPagesMs; // until the hidden Inside page names it as well
    double stalestMs;  // in the sweep's last half second, on the page shown
    double typicalMs;  // the median staleness there
    double clickMs;    // a tab clicked right after the sweep: until it shows
};

RunResult Sweep(const Tvix& tvix, const Row& row, DWORD lengthMs) {
    RunResult result = {-1, -1, 0, 0, -1};
    POINT first = row.Centre(0), last = row.Centre(sweepControlCount - 1);
    MoveCursor(first.x, first.y);
    WaitFor([&] { return InsideHandle(tvix) == row.controls[0]; }, 5000);
    PumpMessages(300);

    std::vector<Step> steps;
    std::vector<Sample> samples;
    std::mutex lock;
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
        while (sampling) {
            int shown = ShownControl(tvix);
            double at = NowMs();
            std::lock_guard<std::mutex> hold(lock);
            samples.push_back(Sample{at, shown});
        }
    });
    double start = NowMs();
    Glide(first, last, lengthMs, pixelsPerStep, [&](double at, POINT p) {
        std::lock_guard<std::mutex> hold(lock);
        steps.push_back(Step{at, row.ControlAt(p)});
    });
    double stop = NowMs();
    // Settled once the pages name the control that is under the cursor now.
    while (NowMs() - stop < 10000 && result.allPagesMs < 0) {
        POINT cursor;
        GetCursorPos(&cursor);
        int under = row.ControlAt(cursor);
        if (under < 0) continue;
        if (result.settleMs < 0 && ShownControl(tvix) == under) result.settleMs = NowMs() - stop;
        if (result.settleMs >= 0 && InsideHandle(tvix) == row.controls[under])
            result.allPagesMs = NowMs() - stop;
    }
    sampling = false;
    sampler.join();
    // Off the row at once, onto the Class tab, and back to the Interface tab for the next run.
    Glide(first, last, lengthMs, pixelsPerStep);
    result.clickMs = ClickTab(tvix, 2);
    ClickTab(tvix, 0);

    std::vector<double> stale;
    for (const Sample& s : samples)
        if (s.at >= stop - lastPartMs && s.at <= stop) stale.push_back(Staleness(s, steps, start));
    if (!stale.empty()) {
        result.stalestMs = *std::max_element(stale.begin(), stale.end());
        result.typicalMs = Median(stale);
    }
    return result;
}

// A message sent to the window, median of a few rounds, in nanoseconds.
double SentMessageNs(HWND receiver) {
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round)
        rounds.push_back(
            1000 * MicrosecondsPerCall([&] { SendMessageW(receiver, WM_NULL, 0, 0); }, sendCalls));
    return Median(rounds);
}

// Sent messages in processes that Tvix never probes: within this process, and within another
// process that has no window on screen (timed there).
struct SentCosts {
    double here, there;
};

SentCosts MeasureSends(HWND receiver, const Fixture& idle) {
    std::vector<double> rounds;
    for (int round = 0; round < 5; ++round)
        rounds.push_back((double)idle.Command(SweepTimeSends, sendCalls));
    return SentCosts{SentMessageNs(receiver), Median(rounds)};
}

struct RefreshRatios {
    double same, sameBaseline, alternating, alternatingBaseline;
};

// The refresh of the pages built here, as in Tvix, for one control and for two neighbours in turn.
bool MeasureRefreshes(const Row& row, RefreshRatios* r) {
    TrackingState tracking = {1, row.controls[0], 0};
    HWND dialog = CreateBenchPages(tracking);
    if (!dialog) return false;
    HWND a = row.controls[0], b = row.controls[1];
    int turn = 0;
    r->same = MicrosecondsPerCall([] { RefreshWindowInfo(); }, refreshCalls);
    r->sameBaseline = MicrosecondsPerCall([&] { UnavoidableCalls(a); }, refreshCalls);
    r->alternating = MicrosecondsPerCall(
        [&] {
            tracking.target = (++turn & 1) ? b : a;
            RefreshWindowInfo();
        },
        refreshCalls);
    r->alternatingBaseline =
        MicrosecondsPerCall([&] { UnavoidableCalls((++turn & 1) ? b : a); }, refreshCalls);
    // Nothing of this process's may stay behind for the sweeps with Tvix.
    UninstallHooks();
    RemoveProbeResponders();
    DestroyWindow(dialog);
    PumpPending();
    return true;
}

} // namespace

int main() {
    Fixture fixture;
    if (!fixture.Start("sweep_row")) {
        std::printf("the fixture did not start\n");
        return 1;
    }
    Row row;
    for (int i = 0; i < sweepControlCount; ++i) {
        row.controls[i] = fixture.Window(SweepFirstControl + i);
        row.rects[i] = WindowRect(row.controls[i]);
    }
    HWND receiver = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, 0);
    Fixture idle;
    if (!idle.Start("sweep_idle")) {
        std::printf("the idle fixture did not start\n");
        return 1;
    }

    RefreshRatios ratios = {};
    if (!MeasureRefreshes(row, &ratios)) {
        std::printf("the pages were not created\n");
        return 1;
    }
    SentCosts before = MeasureSends(receiver, idle);

    Tvix tvix;
    if (!tvix.StartEnglish()) {
        std::printf("Tvix did not start\n");
        return 1;
    }
    std::printf("sweeps of the row of %d controls at 125 Hz, %d px a step, %d runs each:\n",
                sweepControlCount, pixelsPerStep, runsPerLength);
    std::printf(
        "  length   settle after the stop: page shown   all pages   staleness in the last 0.5 s"
        "   a tab clicked after it\n"
        "           (median, worst; goal < 50 ms)        (median)    (median, worst of the runs)"
        "   (worst; goal < 100 ms)\n");
    for (DWORD length : sweepLengthsMs) {
        std::vector<double> settle, allPages, stalest, typical, clicks;
        for (int run = 0; run < runsPerLength; ++run) {
            RunResult r = Sweep(tvix, row, length);
            settle.push_back(r.settleMs);
            allPages.push_back(r.allPagesMs);
            stalest.push_back(r.stalestMs);
            typical.push_back(r.typicalMs);
            clicks.push_back(r.clickMs);
        }
        std::printf("  %4lu ms  %8.1f ms %8.1f ms           %8.1f ms   %8.1f ms %8.1f ms          "
                    "%8.1f ms\n",
                    (unsigned long)length, Median(settle),
                    *std::max_element(settle.begin(), settle.end()), Median(allPages),
                    Median(typical), *std::max_element(stalest.begin(), stalest.end()),
                    *std::max_element(clicks.begin(), clicks.end()));
    }
    SentCosts during = MeasureSends(receiver, idle);
    tvix.Close();
    SentCosts after = MeasureSends(receiver, idle);

    std::printf("one refresh of the row's controls against the calls it cannot avoid (%d calls):\n",
                refreshCalls);
    std::printf("  same control       %8.1f us / %8.1f us, ratio %5.2f (goal <= 1.2)\n",
                ratios.same, ratios.sameBaseline, ratios.same / ratios.sameBaseline);
    std::printf("  two in turn        %8.1f us / %8.1f us, ratio %5.2f (goal <= 2.0)\n",
                ratios.alternating, ratios.alternatingBaseline,
                ratios.alternating / ratios.alternatingBaseline);
    std::printf("a sent message in a process Tvix is not probing (median of 5 rounds):\n");
    std::printf("                     in this process   in another process\n");
    std::printf("  no Tvix            %10.0f ns     %10.0f ns\n", before.here, before.there);
    std::printf("  Tvix spying        %10.0f ns     %10.0f ns\n", during.here, during.there);
    std::printf("  no Tvix again      %10.0f ns     %10.0f ns\n", after.here, after.there);
    std::printf("  ratio spying / no Tvix %8.2f         %8.2f (goal: within noise of 1)\n",
                2 * during.here / (before.here + after.here),
                2 * during.there / (before.there + after.there));
    DestroyWindow(receiver);
    return 0;
}
