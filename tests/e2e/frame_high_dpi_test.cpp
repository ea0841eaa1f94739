// The frame on a display of 144 DPI: 8 pixels wide on a top-level window and on a child of
// another process; and no frame left on screen when Tvix is killed. ctest runs this program in a
// rig of its own, so that the hooks a killed Tvix leaves behind reach no other test.
#include "res/resource.h"
#include "tests/fixture/FrameProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/support/Mouse.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>

using namespace tvixtest;

namespace {

int ScreenDpi() {
    HDC screen = GetDC(0);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(0, screen);
    return dpi;
}

// Points at each depth across the middle of the window's four edges.
std::vector<POINT> AtDepth(const RECT& r, int depth) {
    LONG x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    return {{r.left + depth, y},
            {r.right - 1 - depth, y},
            {x, r.top + depth},
            {x, r.bottom - 1 - depth}};
}

class FrameHighDpiTest : public ::testing::Test {
  protected:
    Fixture fixture;
    Tvix tvix;

    void SetUp() override {
        ASSERT_EQ(144, ScreenDpi());
        ASSERT_TRUE(fixture.Start("frame_targets"));
        // Below and right of Tvix's dialog, which is larger at this DPI, clear of the others.
        SetWindowPos(fixture.Window(frames::Host), 0, 560, 765, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        fixture.Command(frames::Settle);
        ParkCursor();
        ASSERT_TRUE(tvix.StartEnglish());
    }

    void Enter(HWND window) {
        POINT p = frames::ZonePoint(window, true);
        MoveCursor(p.x, p.y);
        ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HANDLE) == HandleText(window); }));
    }
};

TEST_F(FrameHighDpiTest, FrameIsEightPixelsWide) {
    for (int role : {frames::Other, frames::Child}) {
        SCOPED_TRACE(role);
        HWND w = fixture.Window(role);
        RECT r = WindowRect(w);
        std::vector<POINT> stroke;
        for (int depth = 0; depth < 8; ++depth) {
            std::vector<POINT> ring = AtDepth(r, depth);
            stroke.insert(stroke.end(), ring.begin(), ring.end());
        }
        std::vector<POINT> past = AtDepth(r, 8);
        std::vector<COLORREF> pastBefore = ScreenPixels(past);
        ASSERT_TRUE(NoneBlack(stroke));
        ASSERT_NO_FATAL_FAILURE(Enter(w));
        EXPECT_TRUE(WaitFor([&] { return AllBlack(stroke); }));
        EXPECT_TRUE(Unchanged(past, pastBefore)) << "eight pixels and no more";
    }
}

// The windows of a process, of any thread.
struct ProcessWindows {
    DWORD process;
    int count;
};

BOOL CALLBACK CountProcessWindow(HWND window, LPARAM list) {
    ProcessWindows* windows = (ProcessWindows*)list;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == windows->process) ++windows->count;
    return TRUE;
}

// Killed while it frames a window: the frame is a window of Tvix's process and goes with it, and
// no frame pixel is left on screen. Last in this program: the killed Tvix's hooks stay for the
// rest of the rig's life.
TEST_F(FrameHighDpiTest, KilledTvixLeavesNoFrame) {
    HWND w = fixture.Window(frames::Other);
    std::vector<POINT> frame = FramePoints(WindowRect(w));
    ASSERT_NO_FATAL_FAILURE(Enter(w));
    ASSERT_TRUE(WaitFor([&] { return AllBlack(frame); }));
    const DWORD killed = tvix.Id();
    ASSERT_TRUE(FindProcessWindow(killed, "TvixFrameOverlay"));

    KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, killed));
    tvix.Process().Terminate();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.get(), 5000));

    EXPECT_EQ(HWND(0), FindWindowA("TvixFrameOverlay", 0));
    ProcessWindows left = {killed, 0};
    EnumWindows(CountProcessWindow, (LPARAM)&left);
    EXPECT_EQ(0, left.count) << "no window of the killed process is left";
    EXPECT_TRUE(WaitFor([&] { return NoneBlack(frame); })) << CountBlack(frame);
}

} // namespace
