// The selection frame on the test's own windows, shown by the overlay: its pixels on screen, its
// shape, its place and width from the bounds sources at each DPI, the overlay's own nature (never
// hit, never active), following its window, and erasing that repaints no window.
#include "frame/SelectionFrame.h"
#include "hook/WindowAtPoint.h"
#include "tests/support/FramePoints.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace tvixtest;

namespace {

const char plainClass[] = "SelectionFramePlain";
const char countedClass[] = "SelectionFrameCounted";

// Paint messages each counted window has had.
std::map<HWND, int> paints;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT || message == WM_NCPAINT || message == WM_ERASEBKGND) ++paints[window];
    return DefWindowProcA(window, message, wParam, lParam);
}

// Points one pixel outside the rectangle, which the frame must not reach.
std::vector<POINT> OutsidePoints(RECT r) {
    InflateRect(&r, 1, 1);
    return EdgePoints(r, 0);
}

// Wine copies a window's drawing to the screen when its thread next looks at its queue.
void ShowOnScreen() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

void PaintNow(HWND w) {
    RedrawWindow(w, 0, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ShowOnScreen();
}

void Draw(HWND w) {
    DrawSelectionFrame(w);
    ShowOnScreen();
}

// Whether black lies in the window's own pixels along its edge: a frame drawn into the window
// rather than above it.
bool BlackInItsOwnPixels(HWND w) {
    RECT r = WindowRect(w);
    HDC dc = GetWindowDC(w);
    int black = 0;
    for (const POINT& p : MidEdgePoints(r))
        black += GetPixel(dc, p.x - r.left, p.y - r.top) == RGB(0, 0, 0);
    ReleaseDC(w, dc);
    return black != 0;
}

// Whether the point lies on the 5-pixel band along the rectangle's edges.
bool OnBand(const RECT& r, POINT p) {
    RECT inner = r;
    InflateRect(&inner, -5, -5);
    return PtInRect(&r, p) && !PtInRect(&inner, p);
}

// The screen shows what was beneath once the overlay has left it, in the X server's own time.
bool GoneFrom(const std::vector<POINT>& points) {
    return WaitFor([&] { return NoneBlack(points); }, 2000);
}

HWND Overlay() {
    return FindWindowA("TvixFrameOverlay", 0);
}

// How many more GDI objects this process can create now. Wine's GetGuiResources answers 0, but its
// handle table is finite: a leak shows as room lost.
int GdiRoom() {
    std::vector<HBRUSH> made;
    made.reserve(70000);
    while (made.size() < 200000) {
        HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
        if (!b) break;
        made.push_back(b);
    }
    for (HBRUSH b : made)
        DeleteObject(b);
    return (int)made.size();
}

class SelectionFrameTest : public ::testing::Test {
  protected:
    HWND top = 0, child = 0;

    static void SetUpTestSuite() {
        tvixtest::RegisterPlainTestClass(plainClass);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleA(0);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = countedClass;
        RegisterClassA(&wc);
    }

    void SetUp() override {
        top = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 500, 200, 400, 300, 0);
        child = Make(0, WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 50, 200, 120, top);
        PaintNow(top);
    }

    void TearDown() override {
        EraseSelectionFrame();
        ReplaceFrameSources(0);
        DestroyWindow(top);
        ShowOnScreen();
    }

    static HWND Make(DWORD exStyle, DWORD style, int x, int y, int w, int h, HWND parent,
                     const char* className = plainClass) {
        return CreateWindowExA(exStyle, className, "Frame", style, x, y, w, h, parent, 0,
                               GetModuleHandleA(0), 0);
    }
};

TEST_F(SelectionFrameTest, ChildGetsABlackFivePixelBorderAboveItAndNothingElse) {
    RECT r = WindowRect(child);
    std::vector<COLORREF> inside = ScreenPixels(InsideFramePoints(r));
    std::vector<COLORREF> outside = ScreenPixels(OutsidePoints(r));
    ASSERT_TRUE(NoneBlack(InsideFramePoints(r)));

    Draw(child);

    EXPECT_TRUE(AllBlack(FramePoints(r)));
    EXPECT_TRUE(Unchanged(InsideFramePoints(r), inside));
    EXPECT_TRUE(Unchanged(OutsidePoints(r), outside));
    EXPECT_FALSE(BlackInItsOwnPixels(child)) << "the frame lies above the window, not in it";
    EXPECT_EQ(child, FramedWindow());

    // A second call leaves the same pixels.
    std::vector<POINT> all = FramePoints(r);
    std::vector<POINT> more = InsideFramePoints(r);
    all.insert(all.end(), more.begin(), more.end());
    std::vector<COLORREF> once = ScreenPixels(all);
    Draw(child);
    EXPECT_TRUE(Unchanged(all, once));
}

TEST_F(SelectionFrameTest, TopLevelWindowIsFramedOverItsCaptionAndBorders) {
    HWND captioned = Make(WS_EX_TOPMOST, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 520, 560, 300, 200, 0);
    PaintNow(captioned);
    RECT r = WindowRect(captioned);
    std::vector<COLORREF> outside = ScreenPixels(OutsidePoints(r));

    Draw(captioned);

    EXPECT_TRUE(AllBlack(FramePoints(r)));
    EXPECT_TRUE(Unchanged(OutsidePoints(r), outside));
    DestroyWindow(captioned);
}

TEST_F(SelectionFrameTest, WindowRegionShapesTheFrame) {
    HWND round = Make(0, WS_CHILD | WS_VISIBLE, 30, 30, 300, 200, top);
    SetWindowRgn(round, CreateEllipticRgn(0, 0, 300, 200), TRUE);
    ShowWindow(child, SW_HIDE);
    PaintNow(top);
    RECT r = WindowRect(round);
    LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    // On the outline, at its ends and half-way round; the rectangle's corners lie outside it.
    std::vector<POINT> outline = {{r.left + 2, midY},      {r.right - 3, midY},
                                  {midX, r.top + 2},       {midX, r.bottom - 3},
                                  {midX - 105, midY - 69}, {midX + 105, midY - 69},
                                  {midX - 105, midY + 69}, {midX + 105, midY + 69}};
    std::vector<POINT> corners = {{r.left + 3, r.top + 3},
                                  {r.right - 4, r.top + 3},
                                  {r.left + 3, r.bottom - 4},
                                  {r.right - 4, r.bottom - 4}};
    std::vector<POINT> inside = {{r.left + 8, midY}, {midX, r.top + 8}};
    std::vector<COLORREF> cornersBefore = ScreenPixels(corners);
    std::vector<COLORREF> insideBefore = ScreenPixels(inside);
    ASSERT_TRUE(NoneBlack(outline));
    ASSERT_TRUE(NoneBlack(corners));

    Draw(round);

    EXPECT_TRUE(AllBlack(outline));
    EXPECT_TRUE(Unchanged(corners, cornersBefore));
    EXPECT_TRUE(Unchanged(inside, insideBefore));
}

// A child that its parent shows only in part is framed only where it shows.
TEST_F(SelectionFrameTest, ChildPartlyOutsideItsParentIsFramedWhereItShows) {
    HWND sticking = Make(0, WS_CHILD | WS_VISIBLE, 300, 200, 200, 200, top);
    PaintNow(top);
    RECT parent = WindowRect(top);
    RECT r = WindowRect(sticking);
    const POINT shown[] = {{r.left + 2, r.top + 50}, {r.left + 50, r.top + 2}};
    const POINT beyond[] = {{parent.right + 20, r.top + 2}, {r.left + 2, parent.bottom + 20}};
    std::vector<POINT> beyondPoints(beyond, beyond + 2);
    std::vector<COLORREF> before = ScreenPixels(beyondPoints);

    Draw(sticking);

    EXPECT_TRUE(AllBlack(std::vector<POINT>(shown, shown + 2)));
    EXPECT_TRUE(Unchanged(beyondPoints, before)) << "nothing is framed past the parent";
}

// The place and width come from the sources: the compositor's bounds for a top-level window when
// it answers, the window's rectangle otherwise and always for a child, and a width of 5 pixels at
// 96 DPI scaled with the monitor's.
struct FakeSources {
    static bool answers, cloaked;
    static RECT visible;
    static UINT dpi;
    static bool Cloaked(HWND) { return cloaked; }
    static bool VisibleBounds(HWND, RECT* bounds) {
        if (answers) *bounds = visible;
        return answers;
    }
    static UINT MonitorDpi(HWND) { return dpi; }
};
bool FakeSources::answers;
bool FakeSources::cloaked;
RECT FakeSources::visible;
UINT FakeSources::dpi;

TEST_F(SelectionFrameTest, BoundsComeFromTheCompositorWhenItAnswersWidthFromTheDpiNoneWhenCloaked) {
    HWND captioned = Make(WS_EX_TOPMOST, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 520, 560, 300, 200, 0);
    PaintNow(captioned);
    const RECT windowRect = WindowRect(captioned);
    // As Windows 10 reports it: the invisible resize borders left, right and below taken off.
    RECT visible = windowRect;
    visible.left += 7;
    visible.right -= 7;
    visible.bottom -= 7;
    const FrameSources fake = {FakeSources::VisibleBounds, FakeSources::MonitorDpi,
                               FakeSources::Cloaked};
    struct Case {
        const char* what;
        HWND window;
        bool compositorAnswers;
        UINT dpi;
        RECT expected;
        int width;
    };
    const Case cases[] = {
        {"top level, compositor, 96 DPI", captioned, true, 96, visible, 5},
        {"top level, compositor, 144 DPI", captioned, true, 144, visible, 8},
        {"top level, compositor, 192 DPI", captioned, true, 192, visible, 10},
        {"top level, no compositor, 96 DPI", captioned, false, 96, windowRect, 5},
        {"top level, no compositor, 144 DPI", captioned, false, 144, windowRect, 8},
        {"top level, no compositor, 192 DPI", captioned, false, 192, windowRect, 10},
        {"child, compositor answering", child, true, 144, WindowRect(child), 8},
    };
    ReplaceFrameSources(&fake);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSources::answers = c.compositorAnswers;
        FakeSources::visible = visible;
        FakeSources::dpi = c.dpi;
        FramePlacement placement = {};
        ASSERT_TRUE(PlaceFrame(c.window, fake, &placement));
        EXPECT_TRUE(EqualRect(&c.expected, &placement.bounds));
        EXPECT_EQ(c.width, placement.width);

        // On screen: the strokes of that width along those bounds, and nothing just inside them.
        PaintNow(captioned);
        PaintNow(top);
        Draw(c.window);
        const RECT& b = c.expected;
        const LONG y = (b.top + b.bottom) / 2, x = (b.left + b.right) / 2;
        for (int depth = 0; depth < c.width; ++depth) {
            EXPECT_TRUE(IsBlackPixel(b.left + depth, y)) << depth;
            EXPECT_TRUE(IsBlackPixel(b.right - 1 - depth, y)) << depth;
            EXPECT_TRUE(IsBlackPixel(x, b.top + depth)) << depth;
            EXPECT_TRUE(IsBlackPixel(x, b.bottom - 1 - depth)) << depth;
        }
        EXPECT_FALSE(IsBlackPixel(b.left + c.width, y));
        EXPECT_FALSE(IsBlackPixel(x, b.bottom - 1 - c.width));
        if (c.compositorAnswers && c.window == captioned)
            EXPECT_FALSE(IsBlackPixel(windowRect.right - 3, y)) << "the invisible border";
        EraseSelectionFrame();
    }
    // A window the compositor keeps off the screen, and a child of it, show no frame.
    FakeSources::cloaked = true;
    FramePlacement placement = {};
    EXPECT_FALSE(PlaceFrame(captioned, fake, &placement));
    EXPECT_FALSE(PlaceFrame(child, fake, &placement));
    FakeSources::cloaked = false;
    DestroyWindow(captioned);
}

TEST_F(SelectionFrameTest, FrameWidthScalesWithTheDpi) {
    const struct {
        UINT dpi;
        int width;
    } cases[] = {{96, 5}, {120, 6}, {144, 8}, {192, 10}, {288, 15}, {0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(c.width, FrameWidthForDpi(c.dpi)) << c.dpi;
}

// The overlay: a top-level tool window, topmost, layered and transparent, owned by no window; the
// window search and WindowFromPoint find the framed window at every frame pixel, and showing the
// frame activates nothing.
TEST_F(SelectionFrameTest, OverlayIsNeverHitAndNeverActive) {
    HWND other = Make(WS_EX_TOPMOST, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 950, 200, 250, 200, 0);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other; }));
    PaintNow(top);

    Draw(child);

    HWND overlay = Overlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(IsSelectionFrameWindow(overlay));
    EXPECT_FALSE(IsSelectionFrameWindow(child));
    const LONG_PTR ex = GetWindowLongPtrA(overlay, GWL_EXSTYLE);
    const LONG_PTR wanted =
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
    EXPECT_EQ(wanted, ex & wanted);
    EXPECT_TRUE(GetWindowLongPtrA(overlay, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(HWND(0), GetWindow(overlay, GW_OWNER));
    EXPECT_EQ(other, GetForegroundWindow());
    for (const POINT& p : FramePoints(WindowRect(child))) {
        EXPECT_NE(overlay, WindowFromPoint(p)) << p.x << "," << p.y;
        EXPECT_EQ(child, FindWindowAtPoint(p)) << p.x << "," << p.y;
    }
    DestroyWindow(other);
}

// Frozen on a window that changes: the frame goes with it, hides while it is hidden or minimized,
// comes back with it, and goes when it does.
TEST_F(SelectionFrameTest, FrameFollowsItsWindow) {
    HWND w = Make(WS_EX_TOPMOST, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 500, 300, 200, 0);
    PaintNow(w);
    Draw(w);
    ASSERT_TRUE(AllBlack(MidEdgePoints(WindowRect(w))));
    auto framedAt = [&](RECT r) { return AllBlack(MidEdgePoints(r)); };
    struct Step {
        const char* what;
        void (*change)(HWND);
        bool shown;
    };
    const Step steps[] = {
        {"moved", [](HWND v) { SetWindowPos(v, 0, 150, 560, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         true},
        {"resized", [](HWND v) { SetWindowPos(v, 0, 0, 0, 360, 240, SWP_NOMOVE | SWP_NOZORDER); },
         true},
        {"hidden", [](HWND v) { ShowWindow(v, SW_HIDE); }, false},
        {"shown again", [](HWND v) { ShowWindow(v, SW_SHOWNA); }, true},
        {"minimized", [](HWND v) { ShowWindow(v, SW_SHOWMINNOACTIVE); }, false},
        {"restored", [](HWND v) { ShowWindow(v, SW_SHOWNOACTIVATE); }, true},
    };
    RECT last = WindowRect(w);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(w);
        PaintNow(w);
        RECT now = WindowRect(w);
        if (s.shown) {
            EXPECT_TRUE(WaitFor([&] { return framedAt(now); }, 2000));
            std::vector<POINT> left;
            for (const POINT& p : MidEdgePoints(last))
                if (!OnBand(now, p)) left.push_back(p);
            EXPECT_TRUE(GoneFrom(left));
            last = now;
        } else {
            EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(Overlay()); }, 2000));
        }
        EXPECT_EQ(w, FramedWindow());
    }
    DestroyWindow(w);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(Overlay()); }, 2000));
    EXPECT_TRUE(GoneFrom(MidEdgePoints(last)));
    EXPECT_EQ(HWND(0), FramedWindow());
}

// A window that comes to cover the framed one, topmost too, does not hide the frame: the overlay
// goes back above it.
TEST_F(SelectionFrameTest, AWindowCoveringTheFramedOneDoesNotHideTheFrame) {
    Draw(child);
    RECT r = WindowRect(child);
    ASSERT_TRUE(AllBlack(FramePoints(r)));
    HWND cover = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, r.left - 20, r.top - 20, 120, 300, 0);
    PaintNow(cover);
    EXPECT_TRUE(WaitFor([&] { return AllBlack(FramePoints(r)); }, 2000));
    EXPECT_EQ(HWND(0), GetWindow(Overlay(), GW_HWNDPREV)) << "the overlay is the top window";
    DestroyWindow(cover);
}

TEST_F(SelectionFrameTest, ManyCallsReleaseTheirRegions) {
    HWND other = Make(0, WS_CHILD | WS_VISIBLE, 270, 50, 100, 100, top);
    const int roomBefore = GdiRoom();
    ASSERT_GT(roomBefore, 20000);
    for (int i = 0; i < 20000; ++i)
        DrawSelectionFrame(child);
    // Moving between two windows reshapes the overlay each time.
    for (int i = 0; i < 2000; ++i)
        DrawSelectionFrame(i % 2 ? child : other);
    ShowOnScreen();

    EXPECT_GT(GdiRoom(), roomBefore - 100) << "each call must delete what it made";
    EXPECT_TRUE(AllBlack(FramePoints(WindowRect(child))));
}

// A handle that is not a window has no rectangle: nothing is drawn, anywhere, and a frame shown
// before goes.
TEST_F(SelectionFrameTest, HandleThatIsNoWindowDrawsNothing) {
    HWND gone = Make(0, WS_CHILD | WS_VISIBLE, 270, 50, 100, 100, top);
    RECT goneRect = WindowRect(gone);
    DestroyWindow(gone);
    HWND corner = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0);
    PaintNow(top);
    PaintNow(corner);
    RECT screenCorner = {0, 0, 200, 200};
    std::vector<POINT> watched = FramePoints(goneRect);
    std::vector<POINT> edges = FramePoints(screenCorner);
    watched.insert(watched.end(), edges.begin(), edges.end());
    std::vector<COLORREF> before = ScreenPixels(watched);
    ASSERT_TRUE(NoneBlack(watched));

    for (HWND handle : {gone, HWND(0), (HWND)(UINT_PTR)0x7ff0}) {
        SCOPED_TRACE(handle == gone ? "destroyed window" : "never a window");
        Draw(child);
        ASSERT_TRUE(AllBlack(FramePoints(WindowRect(child))));
        Draw(handle);
        EXPECT_TRUE(GoneFrom(FramePoints(WindowRect(child)))) << "the frame shown before goes";
        EXPECT_TRUE(Unchanged(watched, before));
        EXPECT_EQ(HWND(0), FramedWindow());
    }
    DestroyWindow(corner);
}

// Erasing takes the frame off the screen and leaves no window anything to repaint, nor sends any
// a paint message: a child, a top-level window, an owned pop-up.
TEST_F(SelectionFrameTest, EraseRepaintsNoWindow) {
    HWND counted = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 950, 200, 200, 150, 0, countedClass);
    HWND countedChild = Make(0, WS_CHILD | WS_VISIBLE, 20, 20, 120, 80, counted, countedClass);
    HWND popup = Make(WS_EX_TOPMOST, WS_POPUP | WS_CAPTION | WS_VISIBLE, 950, 400, 200, 150,
                      counted, countedClass);
    ASSERT_EQ(counted, GetParent(popup)) << "GetParent names the owner";
    struct Case {
        const char* what;
        HWND framed, next; // next: 0 for an erase, else the window framed after
    };
    const Case cases[] = {
        {"a child, erased", countedChild, 0},
        {"a top-level window, erased", counted, 0},
        {"an owned pop-up, erased", popup, 0},
        {"a child, then its parent", countedChild, counted},
        {"an owned pop-up, then its owner", popup, counted},
        {"a top-level window, then another's child", counted, child},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (HWND w : {top, counted, popup})
            PaintNow(w);
        RECT r = WindowRect(c.framed);
        std::vector<POINT> strokes = MidEdgePoints(r);
        Draw(c.framed);
        ASSERT_TRUE(AllBlack(strokes));
        paints.clear();

        if (c.next)
            Draw(c.next);
        else
            EraseSelectionFrame();
        ShowOnScreen();

        for (HWND w : {top, child, counted, countedChild, popup})
            EXPECT_FALSE(GetUpdateRect(w, 0, FALSE)) << w;
        EXPECT_TRUE(paints.empty()) << paints.begin()->first;
        if (c.next) {
            // Where the two frames do not meet, the old strokes are gone.
            RECT n = WindowRect(c.next);
            std::vector<POINT> left;
            for (const POINT& p : strokes)
                if (!OnBand(n, p)) left.push_back(p);
            EXPECT_TRUE(GoneFrom(left));
        } else {
            EXPECT_TRUE(GoneFrom(strokes));
        }
        EraseSelectionFrame();
    }
    DestroyWindow(popup);
    DestroyWindow(counted);
}

TEST_F(SelectionFrameTest, RemovingTheFrameEndsTheOverlay) {
    Draw(child);
    ASSERT_TRUE(Overlay());
    RemoveSelectionFrame();
    EXPECT_EQ(HWND(0), Overlay());
    EXPECT_EQ(HWND(0), FramedWindow());
    EXPECT_TRUE(GoneFrom(FramePoints(WindowRect(child))));
    // And the next frame makes it again.
    Draw(child);
    EXPECT_TRUE(AllBlack(FramePoints(WindowRect(child))));
}

} // namespace
