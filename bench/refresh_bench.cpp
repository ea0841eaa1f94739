// Times the refresh of the pages for a window of another process against the cross-process calls
// it cannot avoid, issued alone; prints microseconds per refresh, the ratio and refreshes per
// second.
#include "bench/RefreshCost.h"
#include "tests/fixture/PagesProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/WindowQueries.h"
#include <cstdio>

using namespace tvixbench;
using namespace tvixtest;

namespace {

constexpr int rounds = 2000;
// Every field changing makes a refresh several times dearer; fewer calls measure it as well.
constexpr int changingRounds = 400;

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

    // The pages as Tvix builds them, in this process.
    TrackingState tracking = {1, target, 0};
    HWND dialog = CreateBenchPages(tracking);
    if (!dialog) {
        std::printf("the main dialog was not created\n");
        return 1;
    }

    double refresh = MicrosecondsPerCall([] { RefreshWindowInfo(); }, rounds);
    double baseline = MicrosecondsPerCall([&] { UnavoidableCalls(target); }, rounds);
    double painted = MicrosecondsPerCall(
        [] {
            RefreshWindowInfo();
            PumpPending();
        },
        rounds);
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
