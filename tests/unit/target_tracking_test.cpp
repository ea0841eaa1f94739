// The notification handler's branches that only its own state shows: the wheel, no window,
// SameProcess, and bursts of queued notifications, of which only what shows in the end is done.
#include "app/TargetTracking.h"
#include "frame/SelectionFrame.h"
#include "hook/TvixHook.h"
#include "pages/InfoPages.h"
#include "panel/Panel.h"
#include "res/resource.h"
#include "tests/fixture/TrackingProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/unit/ProgramPages.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace tvixtest;

namespace {

const char plainClass[] = "TrackingPlain";

HWND Overlay() {
    return FindWindowA("TvixFrameOverlay", 0);
}

// The frame shows on the window: the overlay follows it and is on screen.
bool Framed(HWND w) {
    HWND overlay = Overlay();
    return w && FramedWindow() == w && overlay && IsWindowVisible(overlay);
}

// Black along the edge in the window's own pixels, as a frame drawn into the window left it:
// only a repaint of the window takes it away.
void Blacken(HWND w) {
    RECT r = WindowRect(w);
    OffsetRect(&r, -r.left, -r.top);
    HDC dc = GetWindowDC(w);
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    for (int depth = 0; depth < 5; ++depth) {
        FrameRect(dc, &r, black);
        InflateRect(&r, -1, -1);
    }
    ReleaseDC(w, dc);
}

bool BlackInItsPixels(HWND w) {
    RECT r = WindowRect(w);
    HDC dc = GetWindowDC(w);
    bool black = true;
    for (const POINT& p : FramePoints(r))
        black = black && GetPixel(dc, p.x - r.left, p.y - r.top) == RGB(0, 0, 0);
    ReleaseDC(w, dc);
    return black;
}

// The screen rectangles the overlay was moved to, recorded on the way to its own procedure.
std::vector<RECT> overlayPlaces;
WNDPROC overlayProc;

LRESULT CALLBACK RecordingOverlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGED) {
        const WINDOWPOS* pos = (const WINDOWPOS*)lParam;
        if (!(pos->flags & SWP_NOMOVE) || !(pos->flags & SWP_NOSIZE))
            overlayPlaces.push_back(RECT{pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy});
    }
    return CallWindowProcA(overlayProc, window, message, wParam, lParam);
}

void RecordOverlayPlaces() {
    overlayPlaces.clear();
    HWND overlay = Overlay();
    if (overlay && !overlayProc)
        overlayProc = (WNDPROC)SetWindowLongPtrA(overlay, GWLP_WNDPROC,
                                                 (LONG_PTR)RecordingOverlayProc);
}

bool OverlayWasOn(HWND w) {
    RECT r = WindowRect(w);
    for (const RECT& place : overlayPlaces)
        if (EqualRect(&place, &r)) return true;
    return false;
}

bool Pushed(HWND button) {
    return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

// Each refresh asks its target for its text once: the targets count the requests.
std::map<HWND, int> textRequests;

LRESULT CALLBACK CountingTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETTEXT) ++textRequests[window];
    return CallWindowProcA(DefWindowProcA, window, message, wParam, lParam);
}

// The test's stand-in for the main dialog hands its notifications to tracking, as Tvix's does.
LRESULT CALLBACK NotifiedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOOKNOTIFY) return OnHookNotify(window, (HWND)wParam, (UINT)lParam);
    return CallWindowProcA(DefWindowProcA, window, message, wParam, lParam);
}

// The messages that change what a control shows, or that ask a list for its selection, counted
// on the way to each control's own procedure.
std::map<HWND, WNDPROC> countedControls;
int showingMessages = 0;

LRESULT CALLBACK CountShowingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
    case BM_SETSTATE:
    case BM_SETCHECK:
    case LB_GETSELITEMS:
    case LB_SETSEL:
    case LB_SELITEMRANGE:
    case LB_SETCARETINDEX:
    case LB_SETANCHORINDEX:
    case LB_SETTOPINDEX: ++showingMessages; break;
    }
    return CallWindowProcA(countedControls[window], window, message, wParam, lParam);
}

BOOL CALLBACK CountShowingMessagesOf(HWND control, LPARAM) {
    countedControls[control] =
        (WNDPROC)SetWindowLongA(control, GWL_WNDPROC, (LONG)(LONG_PTR)CountShowingProc);
    return TRUE;
}

class TargetTrackingTest : public ::testing::Test {
  protected:
    HWND dialog = 0, a = 0, b = 0;
    HWND beside = 0; // unrelated to every target
    HWND topmost = 0, visible = 0, enabled = 0;

    static void SetUpTestSuite() { tvixtest::RegisterPlainTestClass(plainClass); }

    void SetUp() override {
        dialog = Make(WS_POPUP | WS_VISIBLE, 20, 20, 300, 100, 0);
        a = Make(WS_POPUP | WS_VISIBLE, 500, 200, 200, 150, 0);
        b = Make(WS_POPUP | WS_VISIBLE, 750, 200, 200, 150, 0);
        beside = Make(WS_POPUP | WS_VISIBLE, 500, 400, 200, 150, 0);
        Make(WS_CHILD | WS_VISIBLE, 220, 10, 60, 30, dialog, "Button", IDC_PANEL);
        topmost = Make(WS_CHILD | WS_VISIBLE, 10, 10, 60, 30, dialog, "Button", IDC_TOPMOST);
        visible = Make(WS_CHILD | WS_VISIBLE, 80, 10, 60, 30, dialog, "Button", IDC_VISIBLE);
        enabled = Make(WS_CHILD | WS_VISIBLE, 150, 10, 60, 30, dialog, "Button", IDC_ENABLE);
        settings = BuiltInSettings();
        settings.noSpyOnSelf = 0; // the test's own windows are the targets
        StartTracking(settings, 1);
        // The latched buttons of the test's dialog, with the panel shown.
        TakeOverPanelButtons(dialog, Tracking(), 1);
        PumpMessages(0);
    }

    void TearDown() override {
        RemoveSelectionFrame();
        overlayProc = 0;
        if (mainDlg) DestroyWindow(mainDlg);
        DestroyWindow(a);
        DestroyWindow(b);
        DestroyWindow(beside);
        DestroyWindow(dialog);
    }

    static HWND Make(DWORD style, int x, int y, int w, int h, HWND parent,
                     const char* className = plainClass, int id = 0) {
        return CreateWindowExA(WS_EX_TOPMOST * !parent, className, "", style, x, y, w, h, parent,
                               (HMENU)(INT_PTR)id, GetModuleHandleA(0), 0);
    }

    // A was framed at the last refresh, as after a move over it that was then repainted.
    void FrameA() {
        mainDlg = CreateProgramPages(Tracking());
        ASSERT_TRUE(mainDlg);
        ASSERT_EQ(0, OnHookNotify(dialog, a, WM_MOUSEMOVE));
        Repaint(a);
        ASSERT_EQ(a, Tracking().target);
        ASSERT_EQ(a, Tracking().framed);
        ASSERT_TRUE(Framed(a));
    }

    Settings settings;
    HWND mainDlg = 0;

    // Queues notifications as the hook posts them, then lets the dialog take them all, and
    // nothing else: no window repaints meanwhile, so the frames drawn stay in the pixels.
    struct Posted {
        HWND window;
        UINT message;
    };
    void Burst(const std::vector<Posted>& burst) {
        SetWindowLongA(dialog, GWL_WNDPROC, (LONG)(LONG_PTR)NotifiedProc);
        for (const Posted& p : burst)
            PostMessageA(dialog, WM_HOOKNOTIFY, (WPARAM)p.window, p.message);
        MSG msg;
        while (PeekMessageA(&msg, dialog, WM_HOOKNOTIFY, WM_HOOKNOTIFY, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    void CountTextRequests() {
        textRequests.clear();
        for (HWND w : {a, b, beside})
            SetWindowLongA(w, GWL_WNDPROC, (LONG)(LONG_PTR)CountingTextProc);
    }
    std::string Shown() const { return PageField(InfoPages().insidePage, IDC_HANDLE); }

    // Lets this thread repaint what was invalidated.
    static void Repaint(HWND w) { RedrawWindow(w, 0, 0, RDW_UPDATENOW | RDW_ALLCHILDREN); }
};

// The wheel over the framed window erases nothing; over another window the frame goes. Either
// way the wheel repaints every window: black left in their own pixels goes.
TEST_F(TargetTrackingTest, WheelRepaintsEverythingAndGoesNoFurther) {
    mainDlg = CreateProgramPages(Tracking());
    ASSERT_TRUE(mainDlg);
    struct Case {
        const char* what;
        HWND window;
    };
    const Case cases[] = {{"over the framed window", a}, {"over another window", b}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A move into A, the repaint that its erase asked for, and a move within A: the pages
        // show A, its three latches read on, and A is framed with nothing left to repaint.
        ASSERT_EQ(0, OnHookNotify(dialog, a, WM_MOUSEMOVE));
        Repaint(a);
        ASSERT_EQ(0, OnHookNotify(dialog, a, WM_MOUSEMOVE));
        ASSERT_EQ(a, Tracking().framed);
        ASSERT_TRUE(Framed(a));
        ASSERT_FALSE(GetUpdateRect(a, 0, FALSE));
        const std::string shownUserData = PageField(InfoPages().insidePage, IDC_USERDATA);
        // What the wheel must leave alone differs from what a refresh or a latch step would
        // write: the window's user data, and latches set off.
        SetWindowLongA(c.window, GWL_USERDATA, 7);
        for (HWND button : {topmost, visible, enabled})
            SendMessageA(button, BM_SETSTATE, 0, 0);
        // Black in the pixels of the target and of a window unrelated to it, which stays until
        // those windows repaint.
        for (HWND w : {a, beside}) {
            Repaint(w);
            Blacken(w);
            ASSERT_TRUE(BlackInItsPixels(w));
            ASSERT_FALSE(GetUpdateRect(w, 0, FALSE));
        }

        EXPECT_EQ(1, OnHookNotify(dialog, c.window, WM_MOUSEWHEEL));

        EXPECT_EQ(c.window, Tracking().target);
        EXPECT_EQ(a, Tracking().framed) << "the frame's owner stays for the next erase";
        EXPECT_EQ(c.window == a, Framed(a)) << "over another window the frame goes";
        EXPECT_FALSE(c.window != a && Framed(c.window)) << "the wheel frames nothing";
        Repaint(a);
        EXPECT_FALSE(BlackInItsPixels(a)) << "the whole screen was repainted";
        Repaint(beside);
        EXPECT_FALSE(BlackInItsPixels(beside)) << "the whole screen was repainted";
        EXPECT_EQ(HandleText(a), PageField(InfoPages().insidePage, IDC_HANDLE)) << "no refresh";
        EXPECT_EQ(shownUserData, PageField(InfoPages().insidePage, IDC_USERDATA)) << "no refresh";
        for (HWND button : {topmost, visible, enabled})
            EXPECT_FALSE(Pushed(button)) << "the latches are not read";

        // The next move over the same window refreshes the pages, erases the old frame if it was
        // another window's, frames this one and reads its latches.
        EXPECT_EQ(0, OnHookNotify(dialog, c.window, WM_MOUSEMOVE));
        EXPECT_EQ(c.window, Tracking().framed);
        EXPECT_TRUE(Framed(c.window));
        EXPECT_EQ(HandleText(c.window), PageField(InfoPages().insidePage, IDC_HANDLE));
        EXPECT_EQ("0x7", PageField(InfoPages().insidePage, IDC_USERDATA));
        EXPECT_TRUE(Pushed(topmost) && Pushed(visible) && Pushed(enabled));

        SetWindowLongA(c.window, GWL_USERDATA, 0);
    }
}

TEST_F(TargetTrackingTest, NoWindowClearsTheTargetAndTheLatches) {
    ASSERT_NO_FATAL_FAILURE(FrameA());
    for (HWND button : {topmost, visible, enabled})
        ASSERT_TRUE(Pushed(button)) << "A is topmost, visible and enabled";

    EXPECT_EQ(0, OnHookNotify(dialog, 0, WM_MOUSEMOVE));

    EXPECT_EQ(HWND(0), Tracking().target);
    EXPECT_EQ(HWND(0), Tracking().framed);
    for (HWND button : {topmost, visible, enabled})
        EXPECT_FALSE(Pushed(button)) << "the latches read 0";
    EXPECT_FALSE(Framed(a)) << "the old frame is erased";
    EXPECT_EQ(HWND(0), FramedWindow());
}

TEST_F(TargetTrackingTest, SameProcessNeedsTwoWindowsOfOneProcess) {
    HWND gone = Make(WS_POPUP, 0, 0, 10, 10, 0);
    DestroyWindow(gone);
    struct Case {
        const char* what;
        HWND first, second;
        int expected;
    };
    const Case cases[] = {
        {"two windows of this process", a, b, 1},
        {"a window and its child", dialog, visible, 1},
        {"a window and the desktop of another process", a, GetDesktopWindow(), 0},
        {"a destroyed window", a, gone, 0},
        {"a destroyed window first", gone, a, 0},
        {"no window", HWND(0), a, 0},
        {"no window twice", HWND(0), HWND(0), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SameProcess(c.first, c.second)) << c.what;
}

// Notifications queued together over several windows of one thread: only the last is refreshed,
// framed and read into the latches; the frame of the window framed before is erased, and none of
// the others was ever framed.
TEST_F(TargetTrackingTest, ABurstOverSeveralWindowsEndsOnTheLastOneAlone) {
    ASSERT_NO_FATAL_FAILURE(FrameA());
    CountTextRequests();
    SetWindowLongA(beside, GWL_EXSTYLE, 0); // not topmost, unlike the last window
    for (HWND w : {b, beside})
        Repaint(w);
    RecordOverlayPlaces();
    Burst({{b, WM_MOUSEMOVE},
           {beside, WM_MOUSEMOVE},
           {a, WM_LBUTTONUP},
           {beside, WM_MOUSEMOVE},
           {b, WM_MOUSEMOVE}});

    EXPECT_EQ(0, textRequests[a]);
    EXPECT_EQ(0, textRequests[beside]);
    EXPECT_EQ(1, textRequests[b]);
    EXPECT_EQ(HandleText(b), Shown());
    EXPECT_EQ(b, Tracking().target);
    EXPECT_EQ(b, Tracking().framed);
    EXPECT_TRUE(Framed(b));
    EXPECT_FALSE(OverlayWasOn(beside)) << "never framed";
    EXPECT_FALSE(Framed(a)) << "the old frame is erased";
    EXPECT_TRUE(Pushed(topmost)) << "the latches are read from the last window";
}

// A wheel inside a burst repaints the screen and retargets as it does alone; the refresh right
// before it is made, since the wheel does not replace it, and only a refresh after it supersedes.
TEST_F(TargetTrackingTest, AWheelInsideABurstStillRepaintsAndRetargets) {
    struct Case {
        const char* what;
        std::vector<Posted> burst;
        int textsA, textsB, textsBeside;
        HWND shown, target, framed;
        bool frameOnFramed; // the frame shows on the framed window
    };
    ASSERT_NO_FATAL_FAILURE(FrameA());
    const Case cases[] = {
        {"moves, then the wheel over the window they ended on",
         {{b, WM_MOUSEMOVE}, {a, WM_MOUSEMOVE}, {a, WM_MOUSEWHEEL}},
         1,
         0,
         0,
         a,
         a,
         a,
         true},
        {"moves, the wheel, then more moves",
         {{beside, WM_MOUSEMOVE},
          {a, WM_MOUSEMOVE},
          {a, WM_MOUSEWHEEL},
          {beside, WM_MOUSEMOVE},
          {b, WM_MOUSEMOVE}},
         1,
         1,
         0,
         b,
         b,
         b,
         true},
        {"moves, then the wheel over another window",
         {{b, WM_MOUSEMOVE}, {a, WM_MOUSEMOVE}, {beside, WM_MOUSEWHEEL}},
         1,
         0,
         0,
         a,
         beside,
         a,
         false},
        {"wheels only",
         {{b, WM_MOUSEWHEEL}, {beside, WM_MOUSEWHEEL}, {a, WM_MOUSEWHEEL}},
         0,
         0,
         0,
         a,
         a,
         a,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Framed on A with nothing left to repaint, and black on a window no erase reaches.
        ASSERT_EQ(0, OnHookNotify(dialog, a, WM_MOUSEMOVE));
        for (HWND w : {a, b, beside})
            Repaint(w);
        ASSERT_EQ(0, OnHookNotify(dialog, a, WM_MOUSEMOVE));
        ASSERT_TRUE(Framed(a));
        HWND unrelated = Make(WS_POPUP | WS_VISIBLE, 100, 700, 150, 100, 0);
        Repaint(unrelated);
        Blacken(unrelated);
        ASSERT_TRUE(BlackInItsPixels(unrelated));
        CountTextRequests();

        Burst(c.burst);

        EXPECT_EQ(c.textsA, textRequests[a]);
        EXPECT_EQ(c.textsB, textRequests[b]);
        EXPECT_EQ(c.textsBeside, textRequests[beside]);
        EXPECT_EQ(HandleText(c.shown), Shown());
        EXPECT_EQ(c.target, Tracking().target);
        EXPECT_EQ(c.framed, Tracking().framed);
        EXPECT_EQ(c.frameOnFramed, Framed(c.framed));
        Repaint(unrelated);
        EXPECT_FALSE(BlackInItsPixels(unrelated)) << "the whole screen was repainted";
        DestroyWindow(unrelated);
    }
}

// The subclass box of a window that cannot be probed keeps the answer of the window before it:
// that window is refreshed although a notification follows in the queue.
TEST_F(TargetTrackingTest, ABurstKeepsTheSubclassAnswerTheWindowBeforeTheLastLeaves) {
    mainDlg = CreateProgramPages(Tracking());
    ASSERT_TRUE(mainDlg);
    // A system class answers 0; A's class is this program's own, out of the library's reach: -1.
    HWND plain = Make(WS_POPUP | WS_VISIBLE, 100, 500, 100, 100, 0, "Static");
    ASSERT_EQ(0, OnHookNotify(dialog, plain, WM_MOUSEMOVE));
    ASSERT_EQ((UINT)BST_UNCHECKED, PageCheck(InfoPages().insidePage, IDC_SUBCLASSED));
    CountTextRequests();

    Burst({{a, WM_MOUSEMOVE}, {0, WM_MOUSEMOVE}});

    EXPECT_EQ(1, textRequests[a]);
    EXPECT_EQ(HandleText(0), Shown());
    EXPECT_EQ((UINT)BST_INDETERMINATE, PageCheck(InfoPages().insidePage, IDC_SUBCLASSED));
    DestroyWindow(plain);
}

// Frozen on a window of another process, a burst refreshes it once if any notification of the
// burst was over a window of that process, even when the last one was not.
TEST_F(TargetTrackingTest, AFrozenBurstRefreshesTheTargetOnceIfAnyOfItQualified) {
    Fixture fixture;
    ASSERT_TRUE(fixture.Start("track_windows"));
    HWND target = fixture.Window(track::PlainA), sameProcess = fixture.Window(track::PlainB);
    mainDlg = CreateProgramPages(Tracking());
    ASSERT_TRUE(mainDlg);
    ASSERT_EQ(0, OnHookNotify(dialog, target, WM_MOUSEMOVE));
    FlipSpying();
    const int texts = track::textCounter + track::PlainA;
    struct Case {
        const char* what;
        std::vector<Posted> burst;
        int refreshes;
    };
    const Case cases[] = {
        {"over its process, then elsewhere",
         {{sameProcess, WM_MOUSEMOVE},
          {sameProcess, WM_MOUSEMOVE},
          {a, WM_MOUSEMOVE},
          {b, WM_MOUSEMOVE}},
         1},
        {"elsewhere, then over its process", {{a, WM_MOUSEMOVE}, {sameProcess, WM_MOUSEMOVE}}, 1},
        {"elsewhere only", {{a, WM_MOUSEMOVE}, {b, WM_MOUSEMOVE}, {beside, WM_MOUSEWHEEL}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.ResetCounts();
        const std::string shown = PageField(InfoPages().insidePage, IDC_USERDATA);
        fixture.Command(track::CountUserData, track::PlainA);

        Burst(c.burst);

        EXPECT_EQ(c.refreshes, fixture.Count(texts));
        EXPECT_EQ(c.refreshes != 0, PageField(InfoPages().insidePage, IDC_USERDATA) != shown);
        EXPECT_EQ(target, Tracking().target);
    }
}

// A move within the window shown, once its pages are up to date, finds every field, list, check
// box and latch showing what it should: none of them is written or asked for its selection.
TEST_F(TargetTrackingTest, AMoveThatChangesNothingShowsNothingAgain) {
    ASSERT_NO_FATAL_FAILURE(FrameA());
    BringPagesUpToDate();
    const InfoPageHandles& pages = InfoPages();
    countedControls.clear();
    for (HWND page : {pages.interfacePage, pages.insidePage, pages.classPage})
        EnumChildWindows(page, CountShowingMessagesOf, 0);
    for (HWND latch : {topmost, visible, enabled})
        CountShowingMessagesOf(latch, 0);
    showingMessages = 0;

    ASSERT_EQ(0, OnHookNotify(dialog, a, WM_MOUSEMOVE));
    BringPagesUpToDate();
    EXPECT_EQ(0, showingMessages);

    // The counting sees the writes: another window changes fields, lists and latches.
    SetWindowLongA(b, GWL_EXSTYLE, 0);
    ASSERT_EQ(0, OnHookNotify(dialog, b, WM_MOUSEMOVE));
    BringPagesUpToDate();
    EXPECT_GT(showingMessages, 0);
    for (auto& counted : countedControls)
        SetWindowLongA(counted.first, GWL_WNDPROC, (LONG)(LONG_PTR)counted.second);
}

} // namespace
