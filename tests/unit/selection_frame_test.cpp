// The selection frame on the test's own windows: its pixels, its shape, its release of GDI objects,
// and an erase that redraws no more than the framed windows' rectangles.
#include "core/SelectionFrame.h"
#include "tests/support/FramePoints.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <vector>

using namespace tvixtest;

namespace {

const char plainClass[] = "SelectionFramePlain";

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

    static void SetUpTestSuite() { tvixtest::RegisterPlainTestClass(plainClass); }

    void SetUp() override {
        top = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 500, 200, 400, 300, 0);
        child = Make(0, WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 50, 200, 120, top);
        PaintNow(top);
    }

    void TearDown() override { DestroyWindow(top); }

    static HWND Make(DWORD exStyle, DWORD style, int x, int y, int w, int h, HWND parent) {
        return CreateWindowExA(exStyle, plainClass, "Frame", style, x, y, w, h, parent, 0,
                               GetModuleHandleA(0), 0);
    }
};

TEST_F(SelectionFrameTest, ChildGetsABlackFivePixelBorderAndNothingElse) {
    RECT r = WindowRect(child);
    std::vector<COLORREF> inside = ScreenPixels(InsideFramePoints(r));
    std::vector<COLORREF> outside = ScreenPixels(OutsidePoints(r));
    ASSERT_TRUE(NoneBlack(InsideFramePoints(r)));

    Draw(child);

    EXPECT_TRUE(AllBlack(FramePoints(r)));
    EXPECT_TRUE(Unchanged(InsideFramePoints(r), inside));
    EXPECT_TRUE(Unchanged(OutsidePoints(r), outside));

    // Painted over, not inverted: a second call leaves the same pixels.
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
    // Fill the parent behind the corners grey, so that black there could only be the frame.
    HDC dc = GetDC(top);
    RECT all = {0, 0, 400, 300};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    ReleaseDC(top, dc);
    PaintNow(round);
    std::vector<COLORREF> cornersBefore = ScreenPixels(corners);
    ASSERT_TRUE(NoneBlack(outline));
    ASSERT_TRUE(NoneBlack(corners));

    Draw(round);

    EXPECT_TRUE(AllBlack(outline));
    EXPECT_TRUE(Unchanged(corners, cornersBefore));
}

TEST_F(SelectionFrameTest, ManyCallsReleaseTheirDeviceContextBrushAndRegion) {
    const int roomBefore = GdiRoom();
    ASSERT_GT(roomBefore, 20000);
    for (int i = 0; i < 20000; ++i)
        DrawSelectionFrame(child);
    ShowOnScreen();

    EXPECT_GT(GdiRoom(), roomBefore - 100) << "each call must delete what it made";
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HRGN region = CreateRectRgn(0, 0, 10, 10);
    HDC dc = GetWindowDC(child);
    EXPECT_TRUE(brush);
    EXPECT_TRUE(region);
    EXPECT_TRUE(dc);
    if (dc) ReleaseDC(child, dc);
    DeleteObject(region);
    DeleteObject(brush);
    EXPECT_TRUE(AllBlack(FramePoints(WindowRect(child))));
}

// A handle that is not a window has no rectangle: nothing is drawn, anywhere.
TEST_F(SelectionFrameTest, HandleThatIsNoWindowDrawsNothing) {
    HWND gone = Make(0, WS_CHILD | WS_VISIBLE, 270, 50, 100, 100, top);
    RECT goneRect = WindowRect(gone);
    DestroyWindow(gone);
    // The screen's own edges, for the null handle, whose device context would be the screen's.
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
        Draw(handle);
        EXPECT_TRUE(Unchanged(watched, before));
    }
    DestroyWindow(corner);
}

// What an erase asks to repaint: the rectangle of each window framed since the last erase, in its
// parent or on the screen, with the windows in it (an owned pop-up among them), and nothing else.
TEST_F(SelectionFrameTest, EraseRedrawsTheFramedRectanglesAndNothingElse) {
    HWND sibling = Make(0, WS_CHILD | WS_VISIBLE, 270, 50, 100, 100, top);
    HWND distant = Make(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, 950, 200, 200, 150, 0);
    HWND popup = Make(WS_EX_TOPMOST, WS_POPUP | WS_CAPTION | WS_VISIBLE, 950, 400, 200, 150, top);
    ASSERT_EQ(top, GetParent(popup)) << "GetParent names the owner";
    struct Case {
        const char* what;
        std::vector<HWND> framed;    // in the order the frames are drawn; the first is erased
        std::vector<HWND> repainted; // every window with something to repaint afterwards
        std::vector<HWND> untouched;
    };
    const Case cases[] = {
        {"a child", {child}, {top, child}, {sibling, distant, popup}},
        {"a top-level window", {distant}, {distant}, {top, child, sibling, popup}},
        {"an owned pop-up", {popup}, {popup}, {top, child, sibling, distant}},
        {"a child, and another window framed since",
         {child, distant},
         {top, child, distant},
         {sibling, popup}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (HWND w : {top, distant, popup})
            PaintNow(w);
        for (HWND w : c.framed)
            Draw(w);
        for (HWND w : c.framed)
            ASSERT_TRUE(AllBlack(FramePoints(WindowRect(w))));

        EraseSelectionFrame(c.framed.front());

        for (HWND w : c.repainted)
            EXPECT_TRUE(GetUpdateRect(w, 0, FALSE)) << w;
        for (HWND w : c.untouched)
            EXPECT_FALSE(GetUpdateRect(w, 0, FALSE)) << w;
        if (c.framed.front() == child) {
            // In the parent, exactly the child's rectangle.
            RECT expected = WindowRect(child), update = {};
            MapWindowPoints(HWND_DESKTOP, top, (POINT*)&expected, 2);
            GetUpdateRect(top, &update, FALSE);
            EXPECT_TRUE(EqualRect(&expected, &update));
        }
        for (HWND w : {top, distant, popup})
            PaintNow(w);
        for (HWND w : c.framed)
            EXPECT_TRUE(NoneBlack(FramePoints(WindowRect(w)))) << "no frame is left";
    }
    DestroyWindow(popup);
    DestroyWindow(distant);
}

} // namespace
