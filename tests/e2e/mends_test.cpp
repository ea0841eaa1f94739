// Review mends as a user meets them: probes that run none of the target's code, a frozen owned
// pop-up that stays put, no frame left at exit, and a stored panel state out of range.
#include "res/resource.h"
#include "tests/fixture/MendProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <vector>

using namespace tvixtest;

namespace {

LONG CheckState(const Tvix& tvix) {
    return tvixtest::CheckState(tvix.Control(IDC_SUBCLASSED));
}

// Every refresh of Tvix probes its target, and the target's procedure counts the probes.
LONG Probes(const Fixture& fixture, int role) {
    return fixture.Count(MendProbedBase + role);
}

// Moves the cursor to and fro around the point until the window of the role has seen the given
// number of probes in all; returns the number seen. Stops early when the fixture has gone.
LONG HoverUntilProbed(Fixture& fixture, POINT at, int role, LONG probes) {
    LONG seen = Probes(fixture, role);
    DWORD start = GetTickCount();
    for (int step = 0; seen < probes && GetTickCount() - start < 20000; ++step) {
        if (!fixture.Process().Running()) break;
        MoveCursor(at.x + (step % 2 ? 3 : -3), at.y + step % 3 - 1);
        WaitFor([&] { return Probes(fixture, role) > seen; }, 1000);
        seen = Probes(fixture, role);
    }
    return seen;
}

LONG HoverUntilProbed(Fixture& fixture, int role, LONG probes) {
    return HoverUntilProbed(fixture, CenterOf(fixture.Window(role)), role, probes);
}

// Tvix works off its queue of notifications a while after the cursor has stopped: it is done
// once no probe has reached the window for half a second.
bool WaitProbesDone(const Fixture& fixture, int role) {
    LONG last = Probes(fixture, role);
    DWORD quietSince = GetTickCount();
    return WaitFor(
        [&] {
            LONG now = Probes(fixture, role);
            if (now != last) {
                last = now;
                quietSince = GetTickCount();
            }
            return GetTickCount() - quietSince >= 500;
        },
        15000);
}

// ---- The probe runs none of the target's code ----------------------------------------------

class ProbeMendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("mend_probe"));
        ASSERT_TRUE(tvix.StartEnglish());
        // The scenario's own windows were created; from here on the application sees only probes.
        fixture.ResetCounts();
    }

    // Tvix ends as a user ends it: under Wine the hooks of a killed Tvix stay behind and report
    // every later mouse message once more.
    void TearDown() override { EXPECT_TRUE(tvix.ExitWithButton()); }

    // Hovers the window until it has seen this many more probes and Tvix shows the answer.
    void Probe(int role, LONG probes, LONG expectedCheck) {
        SCOPED_TRACE(role);
        POINT at = CenterOf(fixture.Window(role));
        if (role == MendMdiClient) {
            // The part of the MDI client that its document does not cover.
            RECT r = WindowRect(fixture.Window(role));
            at = POINT{r.right - 15, r.bottom - 15};
        }
        LONG goal = Probes(fixture, role) + probes;
        EXPECT_GE(HoverUntilProbed(fixture, at, role, goal), goal);
        EXPECT_TRUE(WaitFor([&] { return CheckState(tvix) == expectedCheck; }))
            << "check box " << CheckState(tvix);
    }

    Fixture fixture;
    Tvix tvix;
};

TEST_F(ProbeMendTest, ApplicationClassNeverSeesTheProbeAndAnswersStayRight) {
    DWORD thread = GetWindowThreadProcessId(fixture.Window(MendPlain), 0);
    size_t topLevelWindows = ThreadWindows(thread).size();
    // A hundred probes of the class; the answer flips each time, so each one was written by a
    // probe that found a window.
    Probe(MendSubclassed, 50, BST_CHECKED);
    Probe(MendPlain, 50, BST_UNCHECKED);
    Probe(MendSubclassed, 3, BST_CHECKED);
    ASSERT_TRUE(WaitProbesDone(fixture, MendSubclassed));

    // The class's WM_DESTROY quits the application: it would have ended at the first probe.
    ASSERT_TRUE(fixture.Process().Running());
    EXPECT_EQ(0, fixture.Count(MendCreate));
    EXPECT_EQ(0, fixture.Count(MendForeignMessage));
    EXPECT_TRUE(IsWindow(fixture.Window(MendPlain)));
    EXPECT_TRUE(IsWindow(fixture.Window(MendSubclassed)));
    EXPECT_EQ(topLevelWindows, ThreadWindows(thread).size()); // no probe window is left behind
}

TEST_F(ProbeMendTest, ParentHearsNothingOfItsChildsProbes) {
    Probe(MendMdiClient, 1, BST_CHECKED);
    Probe(MendChild, 30, BST_UNCHECKED);
    ASSERT_TRUE(WaitProbesDone(fixture, MendChild));
    EXPECT_EQ(0, fixture.Count(MendParentNotify));
    EXPECT_EQ(0, fixture.Count(MendCreate));
    EXPECT_TRUE(fixture.Process().Running());
}

TEST_F(ProbeMendTest, ProbingAnMdiChildMakesNoMdiChild) {
    LRESULT listed = fixture.Command(MendCmdWindowMenuItems);
    LRESULT children = fixture.Command(MendCmdMdiChildren);
    ASSERT_GT(listed, 0);
    ASSERT_EQ(1, children);
    Probe(MendMdiClient, 1, BST_CHECKED);
    Probe(MendMdiChild, 30, BST_UNCHECKED);
    ASSERT_TRUE(WaitProbesDone(fixture, MendMdiChild));
    // The fixture watches every window made on its thread while the probes run.
    EXPECT_EQ(0, fixture.Count(MendMdiChildCreated));
    EXPECT_EQ(0, fixture.Count(MendCreate));
    EXPECT_EQ(0, fixture.Count(MendForeignMessage));
    EXPECT_EQ(listed, fixture.Command(MendCmdWindowMenuItems));
    EXPECT_EQ(children, fixture.Command(MendCmdMdiChildren));
}

// ---- A frozen target keeps its place; X is a screen coordinate -------------------------------

void TypeIntoField(const Tvix& tvix, int field, const std::string& text) {
    tvix.Click(field);
    PressKey(VK_HOME);
    PressKeys({VK_SHIFT, VK_END});
    TypeText(text);
}

TEST(PositionMendTest, FrozenTargetStaysWhileRefreshedAndTakesTheTypedScreenX) {
    struct Case {
        const char* name;
        int role;
        int typedX;
    };
    const Case cases[] = {{"owned pop-up", MendPopup, 640}, {"child", MendOwnerChild, 520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        Tvix tvix;
        ASSERT_TRUE(fixture.Start("mend_popup"));
        ASSERT_TRUE(tvix.StartEnglish());
        HWND target = fixture.Window(c.role);
        RECT before = WindowRect(target);

        // Spying makes it the target; the Hook button freezes it there.
        ASSERT_GE(HoverUntilProbed(fixture, c.role, 1), 1);
        ASSERT_TRUE(WaitProbesDone(fixture, c.role));
        tvix.Click(IDC_HOOK);
        ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));

        // Over the owner, well away from the pop-up and the child, each move refreshes the pages.
        RECT owner = WindowRect(fixture.Window(MendOwner));
        POINT overOwner = {owner.left + 90, owner.top + 140};
        LONG goal = Probes(fixture, c.role) + 20;
        EXPECT_GE(HoverUntilProbed(fixture, overOwner, c.role, goal), goal);
        ASSERT_TRUE(WaitProbesDone(fixture, c.role));

        RECT after = WindowRect(target);
        EXPECT_EQ(before.left, after.left);
        EXPECT_EQ(before.top, after.top);
        EXPECT_EQ(std::to_string(before.left), tvix.Text(IDC_POS_X));

        TypeIntoField(tvix, IDC_POS_X, std::to_string(c.typedX));
        EXPECT_TRUE(WaitFor([&] { return WindowRect(target).left == c.typedX; }))
            << WindowRect(target).left;
        EXPECT_EQ(before.top, WindowRect(target).top);
        EXPECT_TRUE(tvix.ExitWithButton());
    }
}

// ---- No frame left behind at exit ----------------------------------------------------------

// Points in the middle of each of the window's four edges, inside the frame's width.
std::vector<POINT> BorderPoints(HWND window) {
    RECT r = WindowRect(window);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    return {{r.left + 2, y}, {r.right - 3, y}, {x, r.top + 2}, {x, r.bottom - 3}};
}

int BlackPoints(const std::vector<POINT>& points) {
    int black = 0;
    for (const POINT& p : points)
        black += IsBlackPixel(p.x, p.y) ? 1 : 0;
    return black;
}

TEST(FrameMendTest, ExitRemovesTheFrameFromTheLastTargetsBorders) {
    Fixture fixture;
    Tvix tvix;
    ASSERT_TRUE(fixture.Start("mend_frame"));
    ASSERT_TRUE(tvix.StartEnglish());
    std::vector<POINT> border = BorderPoints(fixture.Window(MendFramed));
    ASSERT_EQ(0, BlackPoints(border));

    ASSERT_GE(HoverUntilProbed(fixture, MendFramed, 3), 3);
    ASSERT_TRUE(WaitProbesDone(fixture, MendFramed));
    ASSERT_TRUE(WaitFor([&] { return BlackPoints(border) == 4; })) << BlackPoints(border);

    ASSERT_TRUE(tvix.ExitWithButton());
    EXPECT_TRUE(WaitFor([&] { return BlackPoints(border) == 0; }, 3000)) << BlackPoints(border);
    // The frame went with Tvix's own repaint: the framed window did not become active.
    EXPECT_NE(fixture.Window(MendFramed), GetForegroundWindow());
}

// A wheel notification retargets without moving the record of the framed window; frozen after
// it, Tvix frames the new target, and that frame must go at exit too. (Under Wine the exit happens
// to repaint that window even without Tvix's redraw, so here this guards the outcome only.)
TEST(FrameMendTest, ExitRemovesTheFrameFromATargetReachedByTheWheel) {
    Fixture fixture;
    Tvix tvix;
    ASSERT_TRUE(fixture.Start("mend_frame"));
    const DWORD ctrlShiftF8 = MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    ASSERT_TRUE(tvix.StartEnglish({Dword("StartHookHotKey", ctrlShiftF8)}));
    std::vector<POINT> framedBorder = BorderPoints(fixture.Window(MendFramed));
    std::vector<POINT> wheelBorder = BorderPoints(fixture.Window(MendFrameMain));
    ASSERT_GE(HoverUntilProbed(fixture, MendFramed, 1), 1);
    ASSERT_TRUE(WaitProbesDone(fixture, MendFramed));
    ASSERT_TRUE(WaitFor([&] { return BlackPoints(framedBorder) == 4; }));

    PostHookNotify(tvix.Dialog(), fixture.Window(MendFrameMain), WM_MOUSEWHEEL);
    ASSERT_TRUE(WaitFor([&] { return BlackPoints(framedBorder) == 0; }));
    // Frozen by the hot key, so that the cursor stays where it is.
    PressKeys({VK_CONTROL, VK_SHIFT, VK_F8});
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; })) << tvix.Text(IDC_HOOK);
    PostHookNotify(tvix.Dialog(), fixture.Window(MendFrameMain));
    ASSERT_TRUE(WaitFor([&] { return BlackPoints(wheelBorder) == 4; })) << BlackPoints(wheelBorder);

    ASSERT_TRUE(tvix.ExitWithButton());
    EXPECT_TRUE(WaitFor([&] { return BlackPoints(wheelBorder) == 0; }, 3000))
        << BlackPoints(wheelBorder);
}

// ---- A stored panel state out of range -------------------------------------------------------

LONG Height(HWND window) {
    RECT r = WindowRect(window);
    return r.bottom - r.top;
}

TEST(PanelMendTest, OutOfRangeStoredStateStartsShownAndTogglesBetweenTheTwoHeights) {
    const DWORD storedValues[] = {2, 0xFFFFFFFF};
    for (DWORD stored : storedValues) {
        SCOPED_TRACE(stored);
        Tvix tvix;
        ASSERT_TRUE(tvix.StartEnglish({Dword("PanelButtonState", stored)}));
        HWND dialog = tvix.Dialog();
        // Full height: the panel's bottom row lies inside the dialog.
        LONG full = Height(dialog);
        EXPECT_LE(WindowRect(tvix.Control(IDC_VISIBLE)).bottom, WindowRect(dialog).bottom);

        std::vector<LONG> heights;
        for (int click = 1; click <= 4; ++click) {
            LONG expected = click % 2 ? full - 62 : full;
            tvix.Click(IDC_PANEL);
            WaitFor([&] { return Height(dialog) == expected; });
            heights.push_back(Height(dialog));
        }
        EXPECT_EQ((std::vector<LONG>{full - 62, full, full - 62, full}), heights);
        ASSERT_TRUE(tvix.ExitWithButton());
        DWORD saved = 99;
        EXPECT_TRUE(ReadSetting("PanelButtonState", &saved));
        EXPECT_EQ(1u, saved);
    }
}

} // namespace
