// Editing a window of another process from Tvix's pages with real keystrokes and clicks: its text,
// size, position, style word and user data change as the user types or selects, and a frozen
// target stays where it is until its position is typed.
#include "res/resource.h"
#include "tests/fixture/PagesProtocol.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

using namespace tvixtest;

namespace {

// One key typed into a field, and the value the target then has.
struct KeyStep {
    const char* key;
    LONG value;
};

LONG Width(HWND window) {
    RECT r = WindowRect(window);
    return r.right - r.left;
}

class EditingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("pages_edit"));
        popup = fixture.Window(PagesEditPopup);
        child = fixture.Window(PagesEditChild);
        ASSERT_TRUE(popup && child);
    }
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }

    // Frame drawing off, so that only an edit of the style can put a frame on screen.
    void StartTvix(DWORD digitOut = IDC_OPT_HEX) {
        ASSERT_TRUE(
            tvix.StartEnglish({Dword("SelectionRectFlag", 0), Dword("DigitOut", digitOut)}));
    }

    void Freeze() {
        ClickSteadily(tvix.Control(IDC_HOOK));
        ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Hook"));
    }

    // Once this returns, the fixture has handled whatever Tvix had sent or posted to it before.
    LONG Style() const { return (LONG)fixture.Command(PagesStyle, PagesEditPopup); }

    Fixture fixture;
    Tvix tvix;
    HWND popup = 0;
    HWND child = 0;
};

TEST_F(EditingTest, EveryKeyInTheTextFieldRetitlesTheTarget) {
    StartTvix();
    ASSERT_TRUE(SpyOn(tvix, popup));
    ASSERT_EQ("Edit me", tvix.Text(IDC_WINDOW_TEXT));
    ASSERT_TRUE(ClickToFocus(tvix.Control(IDC_WINDOW_TEXT)));
    PressKey(VK_END);
    std::string expected = "Edit me";
    for (char key : std::string("xy1")) {
        TypeText(std::string(1, key));
        expected += key;
        EXPECT_TRUE(WaitFor([&] { return WindowText(popup) == expected; })) << expected;
    }
    PressKey(VK_BACK);
    EXPECT_TRUE(WaitFor([&] { return WindowText(popup) == "Edit mexy"; }));
}

TEST_F(EditingTest, ClearingTheWidthMakesItZeroAndEachDigitResizesTheTarget) {
    StartTvix();
    ASSERT_TRUE(SpyOn(tvix, popup));
    const LONG height = pagesEditPopupRect.bottom - pagesEditPopupRect.top;
    ASSERT_EQ(std::to_string(pagesEditPopupRect.right - pagesEditPopupRect.left),
              tvix.Text(IDC_WIDTH));
    SelectField(tvix, IDC_WIDTH);
    PressKey(VK_DELETE);
    EXPECT_TRUE(WaitFor([&] { return Width(popup) == 0; }));

    for (const KeyStep& step : {KeyStep{"3", 3}, KeyStep{"0", 30}, KeyStep{"0", 300}}) {
        TypeText(step.key);
        EXPECT_TRUE(WaitFor([&] { return Width(popup) == step.value; })) << step.value;
    }
    RECT r = WindowRect(popup);
    EXPECT_EQ(height, r.bottom - r.top);
    EXPECT_EQ(pagesEditPopupRect.left, r.left);
}

TEST_F(EditingTest, XAndYMoveTheTargetOnlyWhileSpyingIsOff) {
    StartTvix();
    ASSERT_TRUE(SpyOn(tvix, popup));
    // While spying, a typed X is shown but not applied.
    SelectField(tvix, IDC_POS_X);
    TypeText("7");
    ASSERT_TRUE(WaitForText(tvix, IDC_POS_X, "7"));
    Style();
    EXPECT_EQ(pagesEditPopupRect.left, WindowRect(popup).left);

    Freeze();
    SelectField(tvix, IDC_POS_X);
    for (const KeyStep& step : {KeyStep{"7", 7}, KeyStep{"0", 70}, KeyStep{"0", 700}}) {
        TypeText(step.key);
        EXPECT_TRUE(WaitFor([&] { return WindowRect(popup).left == step.value; })) << step.value;
    }
    SelectField(tvix, IDC_POS_Y);
    for (const KeyStep& step : {KeyStep{"1", 1}, KeyStep{"5", 15}, KeyStep{"0", 150}}) {
        TypeText(step.key);
        EXPECT_TRUE(WaitFor([&] { return WindowRect(popup).top == step.value; })) << step.value;
    }
    EXPECT_EQ(700, WindowRect(popup).left);
    EXPECT_EQ(pagesEditPopupRect.right - pagesEditPopupRect.left, Width(popup));
}

TEST_F(EditingTest, AChildsXIsItsScreenXAndTypingOneMovesItsLeftEdgeThere) {
    StartTvix();
    ASSERT_TRUE(SpyOn(tvix, child));
    const RECT before = WindowRect(child);
    EXPECT_EQ(std::to_string(before.left), tvix.Text(IDC_POS_X));
    EXPECT_EQ(std::to_string(before.top), tvix.Text(IDC_POS_Y));

    Freeze();
    const LONG x = before.left + 37;
    SelectField(tvix, IDC_POS_X);
    TypeText(std::to_string(x));
    EXPECT_TRUE(WaitFor([&] { return WindowRect(child).left == x; })) << x;
    EXPECT_EQ(before.top, WindowRect(child).top);
    EXPECT_EQ(before.right - before.left, Width(child));
}

TEST_F(EditingTest, CtrlClickOnAStyleWritesTheComposedWordAndFramesTheTargetWithFramesOff) {
    StartTvix();
    ASSERT_TRUE(SpyOn(tvix, popup));
    const RECT r = WindowRect(popup);
    // Two pixels in from each edge lie on the five-pixel frame; seven in lies past it.
    const std::vector<POINT> onFrame = MidEdgePoints(r);
    const POINT insideFrame = {r.left + 7, (r.top + r.bottom) / 2};
    for (POINT p : onFrame)
        EXPECT_FALSE(IsBlackPixel(p.x, p.y)) << p.x << "," << p.y;

    HWND list = tvix.Control(IDC_STYLE_LIST);
    std::vector<std::wstring> names = ListItems(list);
    auto tabStop = std::find(names.begin(), names.end(), L"WS_TABSTOP");
    ASSERT_NE(names.end(), tabStop);
    ClickListItem(list, (int)(tabStop - names.begin()), true);

    // WS_TABSTOP added to the names shown for pop-up, visible and clip-siblings: WS_POPUPWINDOW
    // brings WS_BORDER and WS_SYSMENU, and the class-specific low bit is gone.
    const LONG composed =
        (LONG)(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | WS_BORDER | WS_SYSMENU);
    EXPECT_TRUE(WaitFor([&] { return Style() == composed; })) << std::hex << Style();
    EXPECT_TRUE(WaitFor([&] { return AllBlack(onFrame); }));
    EXPECT_EQ(pagesEditColour, ScreenPixel(insideFrame.x, insideFrame.y));
}

TEST_F(EditingTest, UserDataIsReadInTheNotationOfThePages) {
    struct Step {
        bool home; // the keys go to the start of the field
        const char* keys;
        const char* field;
        DWORD userData;
    };
    struct Case {
        const char* name;
        DWORD digitOut;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"hexadecimal",
         IDC_OPT_HEX,
         {{false, "ff", "ff", pagesEditUserData}, {true, "0x", "0xff", 255}}},
        {"decimal",
         IDC_OPT_DECIMAL,
         {{false, "-", "-", pagesEditUserData}, {false, "1", "-1", 0xffffffff}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fixture.Start("pages_edit"));
        popup = fixture.Window(PagesEditPopup);
        StartTvix(c.digitOut);
        ASSERT_TRUE(SpyOn(tvix, popup));
        SelectTab(tvix, 1);
        ASSERT_TRUE(
            WaitFor([&] { return IsWindowVisible(GetParent(tvix.Control(IDC_USERDATA))) != 0; }));
        // The page of the tab picked is the only one shown.
        EXPECT_FALSE(IsWindowVisible(GetParent(tvix.Control(IDC_WINDOW_TEXT))));
        EXPECT_FALSE(IsWindowVisible(GetParent(tvix.Control(IDC_CLASS_NAME))));
        SelectField(tvix, IDC_USERDATA);
        for (const Step& s : c.steps) {
            if (s.home) PressKey(VK_HOME);
            TypeText(s.keys);
            ASSERT_TRUE(WaitForText(tvix, IDC_USERDATA, s.field));
            EXPECT_EQ(s.userData, (DWORD)fixture.Command(PagesUserData, PagesEditPopup)) << s.field;
        }
        ASSERT_TRUE(tvix.Close());
    }
}

// A frozen target keeps its place however often the pages are refreshed for it, and X is a screen
// coordinate whether it is an owned pop-up or a child.

// Selects the field's text with the keys and types over it.
void TypeIntoField(const Tvix& tvix, int field, const std::string& text) {
    tvix.Click(field);
    PressKey(VK_HOME);
    PressKeys({VK_SHIFT, VK_END});
    TypeText(text);
}

TEST(OwnedTargetPositionTest, FrozenTargetStaysWhileRefreshedAndTakesTheTypedScreenX) {
    struct Case {
        const char* name;
        int role;
        int typedX;
    };
    const Case cases[] = {{"owned pop-up", PagesOwnedPopup, 640}, {"child", PagesOwnerChild, 520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        Tvix tvix;
        ASSERT_TRUE(fixture.Start("pages_owned"));
        ASSERT_TRUE(tvix.StartEnglish());
        HWND target = fixture.Window(c.role);
        RECT before = WindowRect(target);
        // Every refresh of Tvix probes its target, and the target's procedure counts the probes.
        const int probes = PagesProbed + c.role;

        // Spying makes it the target; the Hook button freezes it there.
        ASSERT_GE(HoverUntilCounted(fixture, CenterOf(target), probes, 1), 1);
        ASSERT_TRUE(WaitCounterRests(fixture, probes));
        tvix.Click(IDC_HOOK);
        ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));

        // Over the owner, well away from the pop-up and the child, each move refreshes the pages.
        RECT owner = WindowRect(fixture.Window(PagesOwner));
        POINT overOwner = {owner.left + 90, owner.top + 140};
        LONG goal = fixture.Count(probes) + 20;
        EXPECT_GE(HoverUntilCounted(fixture, overOwner, probes, goal), goal);
        ASSERT_TRUE(WaitCounterRests(fixture, probes));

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

} // namespace
