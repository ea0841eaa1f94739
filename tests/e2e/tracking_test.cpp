// Spying follows the real cursor across processes: targets, the black frame on screen, freezing,
// and no frame left behind when Tvix ends.
#include "res/resource.h"
#include "tests/fixture/TrackingProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <cstdio>

using namespace tvixtest;

namespace {

bool HookLibraryMappedInto(DWORD processId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32 module = {};
    module.dwSize = sizeof module;
    bool found = false;
    for (BOOL more = Module32First(snapshot, &module); more && !found;
         more = Module32Next(snapshot, &module))
        found = lstrcmpiA(module.szModule, "TvixHook.dll") == 0;
    CloseHandle(snapshot);
    return found;
}

// Every test runs Tvix (English, hexadecimal numbers) against the tracking fixture in its own
// process; the cursor rests on the Park window until a test moves it.
class TrackingTest : public ::testing::Test {
  protected:
    Fixture fixture;
    Tvix tvix;

    void SetUp() override { ASSERT_TRUE(fixture.Start("track_windows")); }
    void StartTvix(const std::vector<SettingValue>& overrides = {}) {
        ASSERT_TRUE(tvix.StartEnglish(overrides));
        ASSERT_NO_FATAL_FAILURE(Enter(W(track::Park)));
    }

    HWND W(int role) const { return fixture.Window(role); }
    static bool Shows(const Tvix& t, HWND window) {
        return t.Text(IDC_HANDLE) == HandleText(window);
    }
    bool Shows(HWND window) const { return Shows(tvix, window); }

    void Settle() const { fixture.Command(track::Settle); }

    // Moves into a zoned window and waits for its frame. The old frame's erase repaints windows
    // later, in their own process; the second move, after those paints, draws the frame to stay.
    void Enter(HWND window) {
        POINT left = track::ZonePoint(window, false), right = track::ZonePoint(window, true);
        MoveCursor(left.x, left.y);
        ASSERT_TRUE(WaitFor([&] { return Shows(window); })) << HandleText(window);
        Settle();
        MoveCursor(right.x, right.y);
        ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_COLOR) == ColourText(track::rightZone); }))
            << tvix.Text(IDC_COLOR);
        ASSERT_TRUE(WaitFor([&] { return AllBlack(FramePoints(WindowRect(window))); }));
    }

    // Waits until the notification naming the window has been handled to its end: the class name
    // comes after every send of the refresh, and the rest of the handling sends to no other thread.
    void WaitHandled(HWND window, const std::string& className) {
        ASSERT_TRUE(
            WaitFor([&] { return Shows(window) && tvix.Text(IDC_CLASS_NAME) == className; }));
        ASSERT_TRUE(Answers(tvix.Dialog()));
    }
};

TEST_F(TrackingTest, FrameMarksTheTargetAndMovesWithIt) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND a = W(track::PlainA), b = W(track::PlainB);
    RECT ra = WindowRect(a), rb = WindowRect(b);
    std::vector<COLORREF> aFrame = ScreenPixels(FramePoints(ra)),
                          bFrame = ScreenPixels(FramePoints(rb));
    std::vector<COLORREF> aInside = ScreenPixels(InsideFramePoints(ra));
    ASSERT_TRUE(NoneBlack(FramePoints(ra)));
    ASSERT_TRUE(NoneBlack(FramePoints(rb)));

    ASSERT_NO_FATAL_FAILURE(Enter(a));
    EXPECT_TRUE(Unchanged(InsideFramePoints(ra), aInside)) << "the frame is 5 pixels wide";
    EXPECT_TRUE(Unchanged(FramePoints(rb), bFrame));

    ASSERT_NO_FATAL_FAILURE(Enter(b));
    EXPECT_TRUE(WaitFor([&] { return Unchanged(FramePoints(ra), aFrame); }))
        << "the old target's pixels come back";
}

TEST_F(TrackingTest, MovingWithinOneWindowErasesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND a = W(track::PlainA);
    ASSERT_NO_FATAL_FAILURE(Enter(a));
    Settle();
    fixture.ResetCounts();
    for (int step = 0; step < 3; ++step) {
        for (bool right : {false, true}) {
            POINT p = track::ZonePoint(a, right);
            MoveCursor(p.x, p.y + 10 * step);
            COLORREF zone = right ? track::rightZone : track::leftZone;
            ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_COLOR) == ColourText(zone); }));
        }
    }
    Settle();
    // An erase would have repainted the target and every other window with it.
    EXPECT_EQ(0, fixture.Count(track::PlainA));
    EXPECT_EQ(0, fixture.Count(track::PlainB));
    EXPECT_EQ(0, fixture.Count(track::Park));
    EXPECT_TRUE(AllBlack(FramePoints(WindowRect(a))));
}

// Redrawing a pop-up's owner does not repaint the pop-up: leaving it must redraw it as well.
class OwnedPopupTest : public TrackingTest, public ::testing::WithParamInterface<int> {};

TEST_P(OwnedPopupTest, LeavingAnOwnedPopupErasesItsFrame) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND popup = W(track::Popup), next = W(GetParam());
    ASSERT_EQ(W(track::PlainA), GetParent(popup)) << "GetParent names the owner";
    RECT r = WindowRect(popup);
    std::vector<COLORREF> clean = ScreenPixels(FramePoints(r));
    ASSERT_TRUE(NoneBlack(FramePoints(r)));

    ASSERT_NO_FATAL_FAILURE(Enter(popup));
    ASSERT_NO_FATAL_FAILURE(Enter(next));
    Settle();
    EXPECT_TRUE(WaitFor([&] { return Unchanged(FramePoints(r), clean); }));
}

INSTANTIATE_TEST_SUITE_P(ToOwnerOrOther, OwnedPopupTest,
                         ::testing::Values(track::PlainA, track::PlainB),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == track::PlainA ? "ToItsOwner" : "ToAnotherWindow";
                         });

TEST_F(TrackingTest, EllipticWindowFrameFollowsTheEllipse) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND ellipse = W(track::Elliptic);
    RECT r = WindowRect(ellipse);
    LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    // On the ellipse's outline, 2 pixels in: at its ends and half-way round, far from the
    // rectangle's edges, where only a frame that follows the region reaches.
    const LONG dx = (r.right - r.left) * 35 / 100, dy = (r.bottom - r.top) * 345 / 1000;
    std::vector<POINT> outline = {{r.left + 2, midY},     {r.right - 3, midY},
                                  {midX, r.top + 2},      {midX, r.bottom - 3},
                                  {midX - dx, midY - dy}, {midX + dx, midY - dy},
                                  {midX - dx, midY + dy}, {midX + dx, midY + dy}};
    // Inside the rectangle, outside the ellipse; and inside the ellipse, past the frame.
    std::vector<POINT> corners = {{r.left + 3, r.top + 3},
                                  {r.right - 4, r.top + 3},
                                  {r.left + 3, r.bottom - 4},
                                  {r.right - 4, r.bottom - 4}};
    std::vector<POINT> inside = {{r.left + 7, midY}, {midX, r.top + 7}};
    std::vector<COLORREF> cornersBefore = ScreenPixels(corners);
    std::vector<COLORREF> insideBefore = ScreenPixels(inside);
    ASSERT_TRUE(NoneBlack(outline));
    ASSERT_TRUE(NoneBlack(corners));

    POINT left = track::ZonePoint(ellipse, false), right = track::ZonePoint(ellipse, true);
    MoveCursor(left.x, left.y);
    ASSERT_TRUE(WaitFor([&] { return Shows(ellipse); }));
    Settle();
    MoveCursor(right.x, right.y);
    EXPECT_TRUE(WaitFor([&] { return AllBlack(outline); }));
    EXPECT_TRUE(Unchanged(corners, cornersBefore))
        << "the rectangle's corners are not the window's";
    EXPECT_TRUE(Unchanged(inside, insideBefore));
}

TEST_F(TrackingTest, FrozenSpyKeepsTheFrameOnItsTarget) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND a = W(track::PlainA), b = W(track::PlainB);
    RECT rb = WindowRect(b);
    std::vector<COLORREF> bClean = ScreenPixels(FramePoints(rb));
    ASSERT_NO_FATAL_FAILURE(Enter(a));

    tvix.Click(IDC_HOOK);
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));
    // While frozen, a move over another window of the target's process refreshes the target.
    // Once the second move's refresh shows, the first move's notification is handled to its end.
    for (int n = 1; n <= 2; ++n) {
        fixture.Command(track::CountUserData, track::PlainA);
        POINT p = track::ZonePoint(b, n == 2);
        MoveCursor(p.x, p.y);
        ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_USERDATA) == HexText(n); }));
    }
    EXPECT_TRUE(Shows(a));
    EXPECT_TRUE(AllBlack(FramePoints(WindowRect(a))));
    EXPECT_TRUE(Unchanged(FramePoints(rb), bClean));
}

struct SelfCase {
    DWORD noSpyOnSelf;
    bool spyTakesItsOwnWindows;
};

void PrintTo(const SelfCase& c, std::ostream* os) {
    *os << "NoSpyUnderYourself " << c.noSpyOnSelf;
}

class SpyOwnWindowsTest : public TrackingTest, public ::testing::WithParamInterface<SelfCase> {};

TEST_P(SpyOwnWindowsTest, NoSpyUnderYourselfDecidesWhetherTheSpyTracksItself) {
    const SelfCase c = GetParam();
    const DWORD ctrlShiftF8 = MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    ASSERT_NO_FATAL_FAILURE(StartTvix(
        {Dword("NoSpyUnderYourself", c.noSpyOnSelf), Dword("StartHookHotKey", ctrlShiftF8)}));
    HWND a = W(track::PlainA);
    RECT ra = WindowRect(a), rd = WindowRect(tvix.Dialog());
    std::vector<COLORREF> aClean = ScreenPixels(FramePoints(ra));
    ASSERT_NO_FATAL_FAILURE(Enter(a));
    std::vector<COLORREF> dialogBefore = ScreenPixels(FramePoints(rd));
    bool visibleLatched = IsPushed(tvix.Control(IDC_VISIBLE));
    // The target is not topmost and Tvix's dialog is: a move over the dialog that got through
    // would push Topmost in.
    const bool topmostLatched = IsPushed(tvix.Control(IDC_TOPMOST));
    ASSERT_FALSE(topmostLatched);

    HWND hook = tvix.Control(IDC_HOOK);
    if (c.spyTakesItsOwnWindows) {
        MoveCursorTo(hook);
        EXPECT_TRUE(WaitFor([&] { return Shows(hook); }));
        EXPECT_TRUE(WaitFor([&] { return Unchanged(FramePoints(ra), aClean); }));
        return;
    }
    const POINT caption = {(rd.left + rd.right) / 2, rd.top + 10};
    MoveCursor(caption.x, caption.y);
    MoveCursorTo(tvix.Control(IDC_WINDOW_TEXT));
    MoveCursorTo(tvix.Control(IDC_EXIT));
    // Last over the dialog itself, then frozen by the hot key: a click would end on a button,
    // which is not topmost. The key's message is handled after every notification of the moves.
    MoveCursor(caption.x, caption.y);
    PressKeys({VK_CONTROL, VK_SHIFT, VK_F8});
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));
    EXPECT_TRUE(Shows(a));
    EXPECT_EQ("TrackZoned", tvix.Text(IDC_CLASS_NAME));
    EXPECT_EQ(visibleLatched, IsPushed(tvix.Control(IDC_VISIBLE)));
    EXPECT_EQ(topmostLatched, IsPushed(tvix.Control(IDC_TOPMOST)));
    EXPECT_TRUE(AllBlack(FramePoints(ra)));
    EXPECT_TRUE(Unchanged(FramePoints(rd), dialogBefore));
    // The target itself stayed, not only the pages: frozen, a move over another window of its
    // process refreshes it.
    fixture.Command(track::CountUserData, track::PlainA);
    MoveCursorTo(W(track::PlainB));
    EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_USERDATA) == HexText(1); }));
}

INSTANTIATE_TEST_SUITE_P(Setting, SpyOwnWindowsTest,
                         ::testing::Values(SelfCase{1, false}, SelfCase{0, true}),
                         [](const ::testing::TestParamInfo<SelfCase>& info) {
                             return info.param.noSpyOnSelf ? "SelfIgnored" : "SelfTracked";
                         });

struct PointCase {
    const char* what;
    POINT client; // in the fixture dialog's client area
    int role;
    const char* className;
};

TEST_F(TrackingTest, NotificationsComeFromTheTargetProcess) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    EXPECT_TRUE(HookLibraryMappedInto(fixture.Id()));
    const PointCase cases[] = {
        {"a button inside the group box", {80, 55}, track::ButtonOne, "Button"},
        {"the other button", {220, 55}, track::ButtonTwo, "Button"},
        {"the group box between its buttons", {150, 95}, track::Group, "Button"},
        {"the cover beside the button under it", {145, 195}, track::Cover, "TrackZoned"},
        {"the button under the cover", {75, 165}, track::CoveredButton, "Button"},
        {"the dialog itself", {300, 200}, track::Dialog, "#32770"},
    };
    HWND dialog = W(track::Dialog);
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        POINT p = c.client;
        ClientToScreen(dialog, &p);
        MoveCursor(p.x, p.y);
        HWND expected = W(c.role);
        EXPECT_TRUE(WaitFor([&] { return Shows(expected); })) << tvix.Text(IDC_HANDLE);
        EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_CLASS_NAME) == c.className; }));
    }
}

// The second copy's InstallHooks takes over the notifications; either copy may exit first.
class TwoCopiesTest : public TrackingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoCopiesTest, SecondCopyTakesOverAndNeitherCrashesWhenTheOtherExits) {
    const bool firstExitsFirst = GetParam();
    // Whether a hook of the library is installed now: a process that has handled a mouse move
    // has the library mapped exactly then.
    auto hookInstalled = [](const Fixture& f) {
        HWND park = f.Window(track::Park);
        LONG moves = f.Count(track::moveCounter + track::Park);
        MoveCursorTo(park);
        EXPECT_TRUE(WaitFor([&] { return f.Count(track::moveCounter + track::Park) > moves; }));
        return HookLibraryMappedInto(f.Id());
    };
    // A copy killed earlier in this Wine session would leave its hooks for good.
    const bool noneBefore = !hookInstalled(fixture);
    if (!noneBefore) std::printf("A hook of TvixHook was installed before this test.\n");

    Tvix& first = tvix;
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    Tvix second;
    ASSERT_TRUE(second.StartEnglish());
    HWND a = W(track::PlainA), b = W(track::PlainB);

    POINT p = track::ZonePoint(a, false);
    MoveCursor(p.x, p.y);
    ASSERT_TRUE(WaitFor([&] { return Shows(second, a); }));
    EXPECT_FALSE(Shows(first, a)) << "the first copy hears nothing more";

    Tvix& leaving = firstExitsFirst ? first : second;
    Tvix& staying = firstExitsFirst ? second : first;
    // The caption's close button: the first copy's dialog lies under the second's.
    PostMessageA(leaving.Dialog(), WM_CLOSE, 0, 0);
    DWORD code = 1;
    ASSERT_TRUE(leaving.Process().WaitExit(5000, &code));
    EXPECT_EQ(0u, code);

    // Moves must harm nobody. The first copy's notifications went to the second's dialog, so it
    // stays without them; the second copy keeps its own hooks when the first one leaves.
    for (bool right : {false, true}) {
        POINT q = track::ZonePoint(b, right);
        MoveCursor(q.x, q.y);
    }
    if (firstExitsFirst) EXPECT_TRUE(WaitFor([&] { return Shows(second, b); }));
    EXPECT_FALSE(Shows(first, b));
    EXPECT_TRUE(Answers(staying.Dialog()));
    EXPECT_TRUE(fixture.Process().Running());
    ASSERT_TRUE(staying.Process().Running());
    PostMessageA(staying.Dialog(), WM_CLOSE, 0, 0);
    code = 1;
    ASSERT_TRUE(staying.Process().WaitExit(5000, &code));
    EXPECT_EQ(0u, code);

    // Each copy removed its own hooks, whichever held the shared record.
    Fixture later;
    ASSERT_TRUE(later.Start("track_windows"));
    if (noneBefore) EXPECT_FALSE(hookInstalled(later)) << "a copy left its hooks installed";
}

INSTANTIATE_TEST_SUITE_P(ExitOrder, TwoCopiesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FirstExitsFirst" : "SecondExitsFirst";
                         });

TEST_F(TrackingTest, NotificationForAWindowThatIsGoneDrawsNothing) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND a = W(track::PlainA);
    RECT ra = WindowRect(a);
    std::vector<COLORREF> aClean = ScreenPixels(FramePoints(ra));

    HWND gone = (HWND)fixture.Command(track::MakeDoomed);
    ASSERT_TRUE(IsWindow(gone));
    RECT rg = WindowRect(gone);
    ASSERT_TRUE(fixture.Command(track::Destroy, track::Doomed));
    ASSERT_TRUE(WaitFor([&] { return NoneBlack(FramePoints(rg)); }));
    std::vector<COLORREF> place = ScreenPixels(FramePoints(rg));

    struct Case {
        const char* what;
        HWND window;
    };
    for (const Case& c : {Case{"a destroyed window", gone}, Case{"no window", HWND(0)}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Enter(a));
        ASSERT_TRUE(IsPushed(tvix.Control(IDC_VISIBLE)));
        // As the hook posts it when the window dies between the post and its handling.
        PostHookNotify(tvix.Dialog(), c.window);
        ASSERT_NO_FATAL_FAILURE(WaitHandled(c.window, "(window is gone)"));
        EXPECT_TRUE(WaitFor([&] { return Unchanged(FramePoints(ra), aClean); }))
            << "the old frame is erased";
        EXPECT_TRUE(Unchanged(FramePoints(rg), place)) << "nothing is drawn";
        EXPECT_FALSE(IsPushed(tvix.Control(IDC_VISIBLE)));
    }

    // A window that dies on the very move the hook reports.
    HWND doomed = (HWND)fixture.Command(track::MakeDoomed);
    Settle();
    MoveCursorTo(doomed);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(doomed); }));
    EXPECT_EQ(1, fixture.Count(track::moveCounter + track::Doomed));
    EXPECT_TRUE(Answers(tvix.Dialog()));
    ASSERT_NO_FATAL_FAILURE(Enter(W(track::PlainB)));
}

// ---- No frame left behind at exit ----------------------------------------------------------

// Tvix against the track_exit scenario, whose windows count the probes of every refresh.
class ExitFrameTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fixture.Start("track_exit")); }

    // Spies on the window until it has seen the probes of this many refreshes, and Tvix is done.
    void Hover(int role, LONG probes) {
        const int counter = track::probeCounter + role;
        ASSERT_GE(HoverUntilCounted(fixture, CenterOf(fixture.Window(role)), counter, probes),
                  probes);
        ASSERT_TRUE(WaitCounterRests(fixture, counter));
    }

    Fixture fixture;
    Tvix tvix;
};

TEST_F(ExitFrameTest, ExitRemovesTheFrameFromTheLastTargetsBorders) {
    ASSERT_TRUE(tvix.StartEnglish());
    std::vector<POINT> border = MidEdgePoints(WindowRect(fixture.Window(track::Framed)));
    ASSERT_EQ(0, CountBlack(border));

    ASSERT_NO_FATAL_FAILURE(Hover(track::Framed, 3));
    ASSERT_TRUE(WaitFor([&] { return CountBlack(border) == 4; })) << CountBlack(border);

    ASSERT_TRUE(tvix.ExitWithButton());
    EXPECT_TRUE(WaitFor([&] { return CountBlack(border) == 0; }, 3000)) << CountBlack(border);
    // The frame went with Tvix's own repaint: the framed window did not become active.
    EXPECT_NE(fixture.Window(track::Framed), GetForegroundWindow());
}

// A wheel notification retargets without moving the record of the framed window; frozen after
// it, Tvix frames the new target, and that frame must go at exit too. (Under Wine the exit happens
// to repaint that window even without Tvix's redraw, so here this guards the outcome only.)
TEST_F(ExitFrameTest, ExitRemovesTheFrameFromATargetReachedByTheWheel) {
    const DWORD ctrlShiftF8 = MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    ASSERT_TRUE(tvix.StartEnglish({Dword("StartHookHotKey", ctrlShiftF8)}));
    HWND wheeled = fixture.Window(track::ExitMain);
    std::vector<POINT> framedBorder = MidEdgePoints(WindowRect(fixture.Window(track::Framed)));
    std::vector<POINT> wheelBorder = MidEdgePoints(WindowRect(wheeled));
    ASSERT_NO_FATAL_FAILURE(Hover(track::Framed, 1));
    ASSERT_TRUE(WaitFor([&] { return CountBlack(framedBorder) == 4; }));

    PostHookNotify(tvix.Dialog(), wheeled, WM_MOUSEWHEEL);
    ASSERT_TRUE(WaitFor([&] { return CountBlack(framedBorder) == 0; }));
    // Frozen by the hot key, so that the cursor stays where it is.
    PressKeys({VK_CONTROL, VK_SHIFT, VK_F8});
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; })) << tvix.Text(IDC_HOOK);
    PostHookNotify(tvix.Dialog(), wheeled);
    ASSERT_TRUE(WaitFor([&] { return CountBlack(wheelBorder) == 4; })) << CountBlack(wheelBorder);

    ASSERT_TRUE(tvix.ExitWithButton());
    EXPECT_TRUE(WaitFor([&] { return CountBlack(wheelBorder) == 0; }, 3000))
        << CountBlack(wheelBorder);
}

// ---- Notifications queued together ---------------------------------------------------------

// Posted from outside as the hook posts them, one right after the other: Tvix takes them from its
// queue while it is still busy with the first.
void PostBurst(const Tvix& tvix, const std::vector<HWND>& windows) {
    for (HWND w : windows)
        PostHookNotify(tvix.Dialog(), w);
}

// The top-level windows of the fixture and the points of the frame each would get.
std::vector<std::vector<POINT>> FramesOf(const std::vector<HWND>& windows) {
    std::vector<std::vector<POINT>> frames;
    for (HWND w : windows)
        frames.push_back(FramePoints(WindowRect(w)));
    return frames;
}

TEST_F(TrackingTest, ABurstOverSeveralWindowsEndsWithThePagesAndTheFrameOnTheLastOne) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND last = W(track::PlainB);
    // Park, framed now, and the windows the burst passes over.
    const std::vector<HWND> others = {W(track::Park), W(track::PlainA), W(track::Popup),
                                      W(track::Dialog)};
    ASSERT_TRUE(AllBlack(FramePoints(WindowRect(W(track::Park)))));
    for (size_t i = 1; i < others.size(); ++i)
        ASSERT_TRUE(NoneBlack(FramePoints(WindowRect(others[i]))));

    PostBurst(tvix, {W(track::PlainA), W(track::Popup), W(track::Dialog), W(track::PlainA),
                     W(track::Popup), last});
    ASSERT_NO_FATAL_FAILURE(WaitHandled(last, "TrackZoned"));
    Settle();

    EXPECT_TRUE(AllBlack(FramePoints(WindowRect(last))));
    for (const std::vector<POINT>& frame : FramesOf(others))
        EXPECT_TRUE(WaitFor([&] { return NoneBlack(frame); }));
}

// The hot key's message between the notifications of a burst freezes Tvix on the window of the
// notification before it; the later ones, over windows of that window's process, refresh it.
TEST_F(TrackingTest, AFreezeGivenDuringABurstHoldsTheWindowUnderTheCursorThen) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND held = W(track::Popup);
    const std::vector<HWND> others = {W(track::PlainA), W(track::PlainB), W(track::Park)};

    PostBurst(tvix, {W(track::PlainA), held});
    PostMessageA(tvix.Dialog(), WM_HOTKEY, SPY_HOTKEY_ID, 0);
    fixture.Command(track::CountUserData, track::Popup);
    PostBurst(tvix, {W(track::PlainB), W(track::Park), W(track::PlainB)});

    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));
    EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_USERDATA) == HexText(1); }))
        << "the frozen notifications refreshed the window held";
    EXPECT_TRUE(Shows(held));
    Settle();
    EXPECT_TRUE(AllBlack(FramePoints(WindowRect(held))));
    for (const std::vector<POINT>& frame : FramesOf(others))
        EXPECT_TRUE(WaitFor([&] { return NoneBlack(frame); }));
}

} // namespace
