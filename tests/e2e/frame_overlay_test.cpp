// The frame as a user sees it on other programs' windows: 5 black pixels exactly along each kind
// of window (a child of another process and a real program's controls among them), never hit by
// the mouse, never taking the foreground, repainting nothing, following a frozen target that
// changes, and absent with frames off.
#include "res/resource.h"
#include "tests/fixture/FrameProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/Mouse.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>

using namespace tvixtest;

namespace {

// The points whose pixels stay the same over the time given (longer than a caret's blink): a
// caret or other drawing of the target's own is left out of what the frame must not touch.
std::vector<POINT> SteadyPoints(const std::vector<POINT>& points, DWORD ms) {
    std::vector<COLORREF> first = ScreenPixels(points);
    std::vector<bool> steady(points.size(), true);
    for (DWORD waited = 0; waited < ms; waited += 50) {
        PumpMessages(50);
        std::vector<COLORREF> now = ScreenPixels(points);
        for (size_t i = 0; i < points.size(); ++i)
            if (now[i] != first[i]) steady[i] = false;
    }
    std::vector<POINT> kept;
    for (size_t i = 0; i < points.size(); ++i)
        if (steady[i]) kept.push_back(points[i]);
    return kept;
}

// The points of the list that lie on the screen.
std::vector<POINT> OnScreen(const std::vector<POINT>& points) {
    const LONG width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<POINT> shown;
    for (const POINT& p : points)
        if (p.x >= 0 && p.y >= 0 && p.x < width && p.y < height) shown.push_back(p);
    return shown;
}

// Points one pixel outside the rectangle, which the frame must not reach.
std::vector<POINT> OutsidePoints(RECT r) {
    InflateRect(&r, 1, 1);
    return EdgePoints(r, 0);
}

// What the screen shows round a window before it is framed, to tell the frame's pixels from
// everything else.
struct Surroundings {
    std::vector<POINT> frame, inside, outside;
    std::vector<COLORREF> frameBefore, insideBefore, outsideBefore;

    explicit Surroundings(RECT r)
        : frame(OnScreen(FramePoints(r))), inside(OnScreen(InsideFramePoints(r))),
          outside(OnScreen(OutsidePoints(r))), frameBefore(ScreenPixels(frame)),
          insideBefore(ScreenPixels(inside)), outsideBefore(ScreenPixels(outside)) {}
};

class FrameOverlayTest : public ::testing::Test {
  protected:
    Fixture fixture;
    Tvix tvix;

    void SetUp() override {
        ASSERT_TRUE(fixture.Start("frame_targets"));
        ParkCursor();
    }
    void StartTvix(const std::vector<SettingValue>& overrides = {}) {
        ASSERT_TRUE(tvix.StartEnglish(overrides));
    }
    HWND W(int role) const { return fixture.Window(role); }
    bool Shows(HWND window) const { return tvix.Text(IDC_HANDLE) == HandleText(window); }
    HWND Overlay() const { return FindProcessWindow(tvix.Id(), "TvixFrameOverlay"); }
    bool OverlayShown() const {
        HWND overlay = Overlay();
        return overlay && IsWindowVisible(overlay);
    }

    // The overlay lies on the window's rectangle.
    bool FramedShownOn(HWND window) const {
        RECT overlay = WindowRect(Overlay()), r = WindowRect(window);
        return EqualRect(&overlay, &r) != 0;
    }

    // Moves onto the point and waits until Tvix shows the window.
    void Enter(HWND window, POINT at) {
        MoveCursor(at.x, at.y);
        ASSERT_TRUE(WaitFor([&] { return Shows(window); })) << HandleText(window);
    }
    void Enter(HWND window) { Enter(window, frames::ZonePoint(window, false)); }

    // The frame lies on the window's rectangle, five pixels deep, and nothing else changed.
    void ExpectFramedExactly(const Surroundings& s) {
        ASSERT_FALSE(s.frame.empty());
        EXPECT_TRUE(WaitFor([&] { return AllBlack(s.frame); }));
        EXPECT_TRUE(Unchanged(s.inside, s.insideBefore)) << "inside is untouched";
        EXPECT_TRUE(Unchanged(s.outside, s.outsideBefore)) << "outside is untouched";
        // At every frame pixel the window under the mouse is the one beneath the overlay.
        HWND overlay = Overlay();
        ASSERT_TRUE(overlay);
        for (const POINT& p : s.frame)
            EXPECT_NE(overlay, WindowFromPoint(p)) << p.x << "," << p.y;
    }
};

// A top-level captioned window, a child window of another process, an owned pop-up and a window
// that begins above the screen; each frame goes when the cursor moves on. (The elliptic window's
// frame is the tracking test's.)
TEST_F(FrameOverlayTest, EachKindOfWindowIsFramedExactlyAlongItsBounds) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    struct Case {
        const char* what;
        int role;
    };
    const Case cases[] = {{"a captioned top-level window", frames::Captioned},
                          {"a child of another process", frames::Child},
                          {"an owned pop-up", frames::Owned},
                          {"a window above the screen", frames::Negative}};
    HWND previous = 0;
    std::vector<POINT> previousFrame;
    std::vector<COLORREF> previousClean;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND w = W(c.role);
        Surroundings s(WindowRect(w));
        ASSERT_TRUE(NoneBlack(s.frame));
        ASSERT_NO_FATAL_FAILURE(Enter(w));
        ExpectFramedExactly(s);
        if (previous) {
            EXPECT_TRUE(WaitFor([&] { return Unchanged(previousFrame, previousClean); }))
                << "the frame left the window before";
        }
        previous = w;
        previousFrame = s.frame;
        previousClean = s.frameBefore;
    }
    RECT negative = WindowRect(W(frames::Negative));
    ASSERT_LT(negative.top, 0);
    RECT overlay = WindowRect(Overlay());
    EXPECT_TRUE(EqualRect(&negative, &overlay)) << "the overlay lies where the window does";
}

// The cursor on a frame pixel is over the framed window: the overlay takes no mouse input, and a
// notification naming it (as a search that did not skip it would) changes nothing.
TEST_F(FrameOverlayTest, OverlayIsNeverTheWindowUnderTheCursorNorATarget) {
    ASSERT_NO_FATAL_FAILURE(StartTvix({Dword("NoSpyUnderYourself", 0)}));
    HWND captioned = W(frames::Captioned), child = W(frames::Child);
    ASSERT_NO_FATAL_FAILURE(Enter(child));
    RECT r = WindowRect(child);
    ASSERT_TRUE(WaitFor([&] { return AllBlack(FramePoints(r)); }));
    // On the frame's left stroke, two pixels in: still the child.
    ASSERT_NO_FATAL_FAILURE(Enter(captioned));
    ASSERT_NO_FATAL_FAILURE(Enter(child, POINT{r.left + 2, (r.top + r.bottom) / 2}));
    ASSERT_TRUE(WaitFor([&] { return IsBlackPixel(r.left + 2, (r.top + r.bottom) / 2); }));
    HWND overlay = Overlay();
    ASSERT_TRUE(overlay);
    PostHookNotify(tvix.Dialog(), overlay);
    PostHookNotify(tvix.Dialog(), captioned);
    ASSERT_TRUE(WaitFor([&] { return Shows(captioned); }));
    PostHookNotify(tvix.Dialog(), overlay);
    // Handled in order: the next notification shows once the one naming the overlay is done.
    PostHookNotify(tvix.Dialog(), child);
    ASSERT_TRUE(WaitFor([&] { return Shows(child); }));
    EXPECT_TRUE(WaitFor([&] { return AllBlack(FramePoints(r)); }));
}

// Fifty retargets between windows of another process: none of them gets a paint message, and
// the window that was active stays the foreground window.
TEST_F(FrameOverlayTest, RetargetingPaintsNothingAndActivatesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    ASSERT_TRUE(WaitFor([&] { return fixture.Command(frames::Activate, frames::Other) == 1; }));
    const int roles[] = {frames::Captioned, frames::Child, frames::Other, frames::Owned};
    ASSERT_NO_FATAL_FAILURE(Enter(W(roles[0])));
    fixture.Command(frames::Settle);
    fixture.ResetCounts();

    for (int n = 1; n <= 50; ++n) {
        HWND w = W(roles[n % 4]);
        ASSERT_NO_FATAL_FAILURE(Enter(w, frames::ZonePoint(w, n % 8 >= 4)));
        ASSERT_TRUE(WaitFor([&] { return OverlayShown() && FramedShownOn(w); })) << n;
    }
    fixture.Command(frames::Settle);

    for (int role = 1; role < frames::RoleCount; ++role)
        EXPECT_EQ(0, fixture.Count(frames::paintCounter + role)) << "paints of role " << role;
    EXPECT_EQ((LRESULT)frames::Other, fixture.Command(frames::Foreground));
}

// Frozen on a window that its program moves, resizes, hides, minimizes, shows again and
// destroys: the frame goes along, goes away and comes back with it.
TEST_F(FrameOverlayTest, FrozenFrameFollowsItsWindow) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND w = W(frames::Changing);
    ASSERT_NO_FATAL_FAILURE(Enter(w));
    RECT last = WindowRect(w);
    ASSERT_TRUE(WaitFor([&] { return AllBlack(MidEdgePoints(last)); }));
    tvix.Click(IDC_HOOK);
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));
    ParkCursor();
    struct Step {
        const char* what;
        frames::Command command;
        bool shown;
    };
    const Step steps[] = {
        {"moved", frames::Move, true},          {"resized", frames::Resize, true},
        {"hidden", frames::Hide, false},        {"shown again", frames::Show, true},
        {"minimized", frames::Minimize, false}, {"restored", frames::Restore, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        fixture.Command(s.command, frames::Changing);
        fixture.Command(frames::Settle);
        RECT now = WindowRect(w);
        std::vector<POINT> left;
        RECT band = now;
        InflateRect(&band, -5, -5);
        for (const POINT& p : MidEdgePoints(last))
            if (!s.shown || !PtInRect(&now, p) || PtInRect(&band, p)) left.push_back(p);
        EXPECT_TRUE(WaitFor([&] { return NoneBlack(left); })) << "no frame where it was";
        if (s.shown) {
            EXPECT_TRUE(WaitFor([&] { return AllBlack(MidEdgePoints(now)); }));
            last = now;
        }
    }
    fixture.Command(frames::Destroy, frames::Changing);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(w); }));
    EXPECT_TRUE(WaitFor([&] { return !OverlayShown(); }));
    EXPECT_TRUE(WaitFor([&] { return NoneBlack(MidEdgePoints(last)); }));
    EXPECT_TRUE(Shows(w)) << "the pages stay with the frozen target";
}

// With frames off there is no overlay on screen at all.
TEST_F(FrameOverlayTest, FramesOffShowNoOverlay) {
    ASSERT_NO_FATAL_FAILURE(StartTvix({Dword("SelectionRectFlag", 0)}));
    for (int role : {frames::Captioned, frames::Child}) {
        HWND w = W(role);
        ASSERT_NO_FATAL_FAILURE(Enter(w));
        EXPECT_FALSE(OverlayShown());
        EXPECT_TRUE(NoneBlack(FramePoints(WindowRect(w))));
    }
}

// Wine's notepad: its edit control, a child window of another program, is framed on screen.
TEST(NotepadFrameTest, NotepadsEditIsFramed) {
    ChildProcess notepad;
    ASSERT_TRUE(notepad.Start("notepad.exe"));
    HWND main = 0;
    ASSERT_TRUE(WaitFor([&] { return (main = FindProcessWindow(notepad.Id(), "Notepad")) != 0; }));
    SetWindowPos(main, 0, 470, 300, 500, 360, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND edit = 0;
    ASSERT_TRUE(WaitFor([&] { return (edit = FindWindowExA(main, 0, "Edit", 0)) != 0; }));
    ASSERT_TRUE(WaitFor([&] {
        RECT r = WindowRect(main);
        return r.left == 470 && r.top == 300;
    }));
    ParkCursor();
    PumpMessages(200);
    Tvix tvix;
    ASSERT_TRUE(tvix.StartEnglish());
    RECT r = WindowRect(edit);
    std::vector<POINT> frame = FramePoints(r), inside = SteadyPoints(InsideFramePoints(r), 1200);
    ASSERT_GT(inside.size(), InsideFramePoints(r).size() / 2) << "notepad's edit is not steady";
    std::vector<COLORREF> insideBefore = ScreenPixels(inside);
    ASSERT_TRUE(NoneBlack(frame));

    POINT c = CenterOf(edit);
    MoveCursor(c.x, c.y);
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HANDLE) == HandleText(edit); }));
    EXPECT_TRUE(WaitFor([&] { return AllBlack(frame); }));
    EXPECT_TRUE(Unchanged(inside, insideBefore));
    EXPECT_EQ("Edit", tvix.Text(IDC_CLASS_NAME));
    ParkCursor();
    EXPECT_TRUE(WaitFor([&] { return NoneBlack(frame); })) << "gone once the cursor left";
    EXPECT_TRUE(tvix.ExitWithButton());
    notepad.Terminate();
}

} // namespace
