// A target whose thread stops answering: Tvix goes on answering while it refreshes and edits that
// target, says why its text is missing, shows the next healthy window at once, long before the hung
// one wakes up, and takes a click at once however long the mouse glided over that target's process
// meanwhile.
#include "res/resource.h"
#include "tests/fixture/PagesProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

using namespace tvixtest;

namespace {

// Every bounded send to Tvix's dialog during the period is answered within a second.
bool KeepsAnswering(const Tvix& tvix, DWORD periodMs) {
    DWORD start = GetTickCount();
    do {
        if (!Answers(tvix.Dialog(), 1000)) return false;
        PumpMessages(20);
    } while (GetTickCount() - start < periodMs);
    return true;
}

// What the window text field shows while the window's thread does not answer.
const std::string noAnswerText = "(its thread does not answer)";

class BlockedTargetTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }
    Fixture fixture;
    Tvix tvix;
};

TEST_F(BlockedTargetTest, AHungTargetNeverFreezesTvixAndTheNextHealthyWindowShowsAtOnce) {
    ASSERT_TRUE(fixture.Start("pages_hang"));
    HWND hung = fixture.Window(PagesHung), neighbour = fixture.Window(PagesNeighbour);
    ASSERT_TRUE(hung && neighbour);
    // No frames from tracking: the only frame is the one a style change draws.
    ASSERT_TRUE(tvix.StartEnglish({Dword("SelectionRectFlag", 0)}));

    ASSERT_TRUE(SpyOn(tvix, hung));
    ASSERT_EQ("Hung target", tvix.Text(IDC_WINDOW_TEXT));
    // Frozen on it: moving over another window of its process refreshes the pages for it.
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Hook"));

    const DWORD hangMs = 10000;
    fixture.Hang(hangMs);
    const DWORD hangStart = GetTickCount();
    ASSERT_TRUE(WaitFor([&] { return !Answers(hung, 50); }, 2000));
    auto stillHung = [&] {
        return GetTickCount() - hangStart < hangMs - 1000 && !Answers(hung, 50);
    };

    POINT over = CenterOf(neighbour);
    for (int step = 0; step < 3; ++step) {
        MoveCursorSteadily(over.x + 20 * step, over.y);
        EXPECT_TRUE(KeepsAnswering(tvix, 300)) << step;
    }
    // The refreshes ran for the hung target: its text could not be read in time, and says so.
    EXPECT_TRUE(WaitForText(tvix, IDC_WINDOW_TEXT, noAnswerText, 3000))
        << tvix.Text(IDC_WINDOW_TEXT);
    EXPECT_EQ(HandleText(hung), tvix.Text(IDC_HANDLE));

    const RECT r = WindowRect(hung);
    const int midY = (r.top + r.bottom) / 2;
    const POINT onFrame[] = {{r.left + 2, midY}, {r.right - 3, midY}};
    for (POINT p : onFrame)
        EXPECT_FALSE(IsBlackPixel(p.x, p.y));

    // The text field stands for the reason: it takes no title. Editing the rest is bounded as
    // well: a style, after which the window is framed although it cannot repaint.
    ASSERT_TRUE(ClickToFocus(tvix.Control(IDC_WINDOW_TEXT)));
    TypeText("x");
    EXPECT_TRUE(KeepsAnswering(tvix, 500));
    EXPECT_EQ(noAnswerText, tvix.Text(IDC_WINDOW_TEXT));
    HWND list = tvix.Control(IDC_STYLE_LIST);
    std::vector<std::wstring> names = ListItems(list);
    auto tabStop = std::find(names.begin(), names.end(), L"WS_TABSTOP");
    ASSERT_NE(names.end(), tabStop);
    ClickListItem(list, (int)(tabStop - names.begin()), true);
    EXPECT_TRUE(KeepsAnswering(tvix, 1000));
    EXPECT_TRUE(WaitFor(
        [&] {
            for (POINT p : onFrame)
                if (!IsBlackPixel(p.x, p.y)) return false;
            return true;
        },
        2000));
    ASSERT_TRUE(stillHung());

    // Spying again, the healthy neighbour shows normally while the other window still hangs.
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Unhook"));
    ASSERT_TRUE(SpyOn(tvix, neighbour, POINT{over.x, over.y + 30}));
    EXPECT_EQ("Healthy neighbour", tvix.Text(IDC_WINDOW_TEXT));
    EXPECT_EQ(std::to_string(pagesNeighbourRect.right - pagesNeighbourRect.left),
              tvix.Text(IDC_WIDTH));
    EXPECT_EQ("TvixPagesPlain", tvix.Text(IDC_CLASS_NAME));
    EXPECT_TRUE(stillHung()) << "the hung target woke up before the next one was shown";
}

// Frozen on a window whose thread hangs, the mouse glides over another window of its process for
// 3 s: each of those moves refreshes the frozen target, and a target that did not answer in time
// is not asked again. The first click on Hook unfreezes Tvix while the hung thread is still too
// young to count as hung for the system (which would end any wait on it at once). Once it answers
// again, the pages show its values without another move.
TEST_F(BlockedTargetTest, FrozenOnAHungTargetTheFirstClickUnfreezes) {
    ASSERT_TRUE(fixture.Start("pages_hang"));
    HWND hung = fixture.Window(PagesHung), neighbour = fixture.Window(PagesNeighbour);
    ASSERT_TRUE(hung && neighbour);
    ASSERT_TRUE(tvix.StartEnglish());
    ASSERT_TRUE(SpyOn(tvix, hung));
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Hook"));

    fixture.Hang(8000);
    ASSERT_TRUE(WaitFor([&] { return !Answers(hung, 50); }, 2000));
    RECT r = WindowRect(neighbour);
    POINT from = {r.left + 40, (r.top + r.bottom) / 2}, to = {r.right - 40, from.y};
    Glide(from, to, 3000, 4);
    EXPECT_TRUE(WaitForText(tvix, IDC_WINDOW_TEXT, noAnswerText))
        << "the refreshes ran for the hung target";

    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(
        WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Unhook" || IsHungAppWindow(hung); }, 10000));
    EXPECT_EQ("&Unhook", tvix.Text(IDC_HOOK));
    EXPECT_FALSE(IsHungAppWindow(hung)) << "the click was taken only once the system gave up on it";

    // The cursor rests on Tvix's own button, which Tvix does not spy on: the target stays.
    EXPECT_TRUE(WaitForText(tvix, IDC_WINDOW_TEXT, "Hung target", 15000));
    EXPECT_EQ(HexText((DWORD)(DWORD_PTR)hung), tvix.Text(IDC_HANDLE));
    EXPECT_EQ(0, GetWindowLongA(tvix.Control(IDC_WINDOW_TEXT), GWL_STYLE) & ES_READONLY)
        << "the text takes edits again";
}

// The wheel repaints the whole screen. A window whose thread hangs repaints once it wakes; Tvix
// does not wait for it meanwhile, and takes the next notification at once.
TEST_F(BlockedTargetTest, AWheelTurnedWhileAWindowHangsKeepsTvixTakingNotifications) {
    ASSERT_TRUE(fixture.Start("pages_hang"));
    HWND hung = fixture.Window(PagesHung), neighbour = fixture.Window(PagesNeighbour);
    ASSERT_TRUE(hung && neighbour);
    ASSERT_TRUE(tvix.StartEnglish());

    fixture.Hang(6000);
    ASSERT_TRUE(WaitFor([&] { return !Answers(hung, 50); }, 2000));
    PostHookNotify(tvix.Dialog(), neighbour, WM_MOUSEWHEEL);
    PostHookNotify(tvix.Dialog(), neighbour, WM_MOUSEMOVE);
    EXPECT_TRUE(WaitFor([&] { return ShowsWindow(tvix, neighbour); }, 3000));
    EXPECT_FALSE(Answers(hung, 50)) << "the hung window woke before Tvix showed the next one";
}

} // namespace
