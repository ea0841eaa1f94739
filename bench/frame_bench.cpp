// What the frame costs: a retarget between two windows of another process with the frame on
// against the frame off (the overlay placed, shaped and painted each time), and the messages a
// sweep of the real cursor across that program's windows causes in its process with Tvix running
// (frame on, frame off) against no Tvix at all.
#include "app/TargetTracking.h"
#include "bench/RefreshCost.h"
#include "frame/SelectionFrame.h"
#include "tests/fixture/FrameProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/support/Mouse.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tvixbench;
using namespace tvixtest;

namespace {

constexpr int retargets = 100; // per round
constexpr int rounds = 7;      // frame off and on in turn, so that the machine's load meets both
constexpr DWORD sweepMs = 2000;
constexpr int pixelsPerStep = 6;

const int roles[] = {frames::Captioned, frames::Other,    frames::Host,    frames::Child,
                     frames::Owned,     frames::Elliptic, frames::Changing};

// Microseconds per retarget, each notification naming the other window, its work done to the end
// (the overlay's paint included).
double RetargetCost(HWND dialog, HWND a, HWND b, DWORD showFrame) {
    static Settings settings;
    settings = BuiltInSettings();
    settings.showFrame = showFrame;
    StartTracking(settings, 1);
    int turn = 0;
    return MicrosecondsPerCall(
        [&] {
            OnHookNotify(dialog, (++turn & 1) ? a : b, WM_MOUSEMOVE);
            PumpPending();
        },
        retargets);
}

struct SweepCounts {
    LONG messages, sideEffects, paints;
};

// Glides the cursor to and fro along the row of the two top-level windows and counts what their
// windows saw meanwhile.
SweepCounts Sweep(const Fixture& fixture) {
    POINT from = frames::ZonePoint(fixture.Window(frames::Captioned), false);
    POINT to = frames::ZonePoint(fixture.Window(frames::Other), true);
    MoveCursor(from.x, from.y);
    PumpMessages(300);
    fixture.Command(frames::Settle);
    fixture.ResetCounts();
    Glide(from, to, sweepMs, pixelsPerStep);
    PumpMessages(500);
    fixture.Command(frames::Settle);
    SweepCounts counts = {0, 0, 0};
    for (int role : roles) {
        counts.messages += fixture.Count(frames::messageCounter + role);
        counts.sideEffects += fixture.Count(frames::sideEffectCounter + role);
        counts.paints += fixture.Count(frames::paintCounter + role);
    }
    ParkCursor();
    return counts;
}

SweepCounts SweepWithTvix(const Fixture& fixture, DWORD showFrame) {
    Tvix tvix;
    if (!tvix.StartEnglish({Dword("SelectionRectFlag", showFrame)})) return SweepCounts{-1, -1, -1};
    SweepCounts counts = Sweep(fixture);
    tvix.ExitWithButton();
    return counts;
}

// Milliseconds until the condition holds, -1 when it does not within 5 s.
template <typename Condition> double MsUntil(double start, Condition condition) {
    while (NowMs() - start < 5000)
        if (condition()) return NowMs() - start;
    return -1;
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

struct Latencies {
    double leaving, hidden, shown, moved;
};

// How soon the frame goes from a window the cursor leaves for another, and how soon it follows a
// frozen target that its program hides, shows again and moves (Wine reports none of that: the
// check of the one window does it there).
Latencies MeasureLatencies(const Fixture& fixture) {
    Latencies result = {-1, -1, -1, -1};
    Tvix tvix;
    if (!tvix.StartEnglish()) return result;
    HWND a = fixture.Window(frames::Captioned), b = fixture.Window(frames::Other);
    std::vector<double> leaving;
    for (int i = 0; i < 9; ++i) {
        POINT pa = frames::ZonePoint(a, false), pb = frames::ZonePoint(b, false);
        MoveCursor(pa.x, pa.y);
        std::vector<POINT> frame = MidEdgePoints(WindowRect(a));
        if (MsUntil(NowMs(), [&] { return AllBlack(frame); }) < 0) continue;
        double start = NowMs();
        MoveCursor(pb.x, pb.y, false);
        leaving.push_back(MsUntil(start, [&] { return NoneBlack(frame); }));
    }
    result.leaving = MedianOf(leaving);

    HWND w = fixture.Window(frames::Changing);
    POINT p = frames::ZonePoint(w, false);
    MoveCursor(p.x, p.y);
    WaitFor([&] { return tvix.Text(IDC_HANDLE) == HandleText(w); });
    tvix.Click(IDC_HOOK);
    WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; });
    ParkCursor();
    std::vector<POINT> frame = MidEdgePoints(WindowRect(w));
    std::vector<double> hidden, shown;
    for (int i = 0; i < 9; ++i) {
        double start = NowMs();
        fixture.Command(frames::Hide, frames::Changing);
        hidden.push_back(MsUntil(start, [&] { return NoneBlack(frame); }));
        start = NowMs();
        fixture.Command(frames::Show, frames::Changing);
        shown.push_back(MsUntil(start, [&] { return AllBlack(frame); }));
    }
    result.hidden = MedianOf(hidden);
    result.shown = MedianOf(shown);
    double start = NowMs();
    fixture.Command(frames::Move);
    result.moved = MsUntil(start, [&] { return AllBlack(MidEdgePoints(WindowRect(w))); });
    tvix.ExitWithButton();
    return result;
}

} // namespace

int main() {
    Fixture fixture;
    if (!fixture.Start("frame_targets")) {
        std::printf("the fixture did not start\n");
        return 1;
    }
    HWND a = fixture.Window(frames::Captioned), b = fixture.Window(frames::Other);

    // The pages as Tvix builds them, in this process, fed notifications directly.
    HWND dialog = CreateProgramPages(Tracking());
    if (!dialog) {
        std::printf("the main dialog was not created\n");
        return 1;
    }
    std::vector<double> off, on;
    for (int round = 0; round < rounds; ++round) {
        off.push_back(RetargetCost(dialog, a, b, 0));
        on.push_back(RetargetCost(dialog, a, b, 1));
    }
    int turn = 0;
    double frameAlone = MicrosecondsPerCall(
        [&] {
            DrawSelectionFrame((++turn & 1) ? a : b);
            PumpPending();
        },
        retargets);
    double frameStays = MicrosecondsPerCall([&] { DrawSelectionFrame(a); }, retargets * 10);
    RemoveSelectionFrame();
    DestroyWindow(dialog);
    std::sort(off.begin(), off.end());
    std::sort(on.begin(), on.end());
    const double offMedian = off[rounds / 2], onMedian = on[rounds / 2];
    std::printf("retarget between two windows of another process, median of %d rounds of %d\n",
                rounds, retargets);
    std::printf("frame off:                %8.1f us\n", offMedian);
    std::printf("frame on:                 %8.1f us\n", onMedian);
    std::printf("ratio on / off:           %8.2f (goal <= 1.3)\n", onMedian / offMedian);
    std::printf("the frame alone, moved:   %8.1f us; on the same window again: %.1f us\n",
                frameAlone, frameStays);

    SweepCounts none = Sweep(fixture);
    SweepCounts framed = SweepWithTvix(fixture, 1);
    SweepCounts unframed = SweepWithTvix(fixture, 0);
    std::printf(
        "a %lu ms sweep across the program's windows: the messages they saw; of them, those\n"
        "neither input nor Tvix's questions; of them, paint messages\n",
        sweepMs);
    std::printf("no Tvix:                  %8ld %8ld %8ld\n", none.messages, none.sideEffects,
                none.paints);
    std::printf("Tvix, frame on:           %8ld %8ld %8ld\n", framed.messages, framed.sideEffects,
                framed.paints);
    std::printf("Tvix, frame off:          %8ld %8ld %8ld\n", unframed.messages,
                unframed.sideEffects, unframed.paints);
    std::printf("(goal: the last two columns the same in every row; the first varies with the\n"
                "mouse moves the sweep makes and Tvix's questions)\n");

    Latencies late = MeasureLatencies(fixture);
    std::printf("how soon the frame follows, in ms (median of 9; -1: not within 5 s)\n");
    std::printf("gone from a window the cursor left:  %8.0f\n", late.leaving);
    std::printf("frozen target hidden: frame gone:    %8.0f\n", late.hidden);
    std::printf("frozen target shown again: back:     %8.0f\n", late.shown);
    std::printf("frozen target moved: at its place:   %8.0f (once)\n", late.moved);
    return 0;
}
