// The Windows window against the tree scenario: the windows the cursor cannot reach are found and
// become the target, the keys move along the hierarchy, the tree stays true while windows come,
// change and go, follows the target while spying, and a hung thread stops neither it nor Tvix.
#include "res/resource.h"
#include "tests/fixture/TreeProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TreeChecks.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>

using namespace tvixtest;
using namespace treescenario;

namespace {

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}


// The fixture's windows of one level of the view, in the order the lines show them.
std::vector<HWND> FixtureLinesOf(HWND view, HTREEITEM parent, DWORD process) {
    std::vector<HWND> windows;
    for (const TreeLine& line : LevelLines(view, parent)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(line.window, &owner);
        if (owner == process) windows.push_back(line.window);
    }
    return windows;
}

std::vector<HWND> FixtureTopLevelInZOrder(DWORD process) {
    std::vector<HWND> windows;
    for (HWND window = GetTopWindow(0); window; window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process) windows.push_back(window);
    }
    return windows;
}

class WindowTreeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("tree"));
        ASSERT_TRUE(tvix.StartEnglish());
        tree = OpenTreeWindow(tvix);
        ASSERT_TRUE(tree);
        view = GetDlgItem(tree, IDC_TREE_VIEW);
    }
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }
    Fixture fixture;
    Tvix tvix;
    HWND tree = 0, view = 0;
};

TEST_F(WindowTreeTest, TheTopLevelShowsEveryWindowInZOrderWithItsLineAndTheMessageOnlyNode) {
    HWND main = fixture.Window(Main), hidden = fixture.Window(Hidden);
    ASSERT_TRUE(WaitFor([&] { return LineOf(view, main).item != 0; }));
    EXPECT_EQ(FixtureTopLevelInZOrder(fixture.Id()), FixtureLinesOf(view, 0, fixture.Id()));
    // Handle in the notation, text in quotes, class and program.
    std::string expected = HandleText(main) + " \"" + texts[Main] + "\" " + classes[Main] +
                           " tvix_fixture.exe";
    EXPECT_EQ(Wide(expected), LineOf(view, main).text);
    // Message-only windows are under a node of their own, the first line of the top level.
    std::vector<TreeLine> top = LevelLines(view, 0);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(L"Message-only windows", top.front().text);
    EXPECT_EQ(0, LineOf(view, fixture.Window(MessageOnly)).item) << "read before its node opened";
    EXPECT_EQ(0, LineOf(view, fixture.Window(Outer)).item) << "read before its node opened";
    // A hidden window is listed, dimmed; the check box hides it and brings it back.
    TreeLine hiddenLine = LineOf(view, hidden);
    ASSERT_TRUE(hiddenLine.item);
    SendBoundedW(view, TVM_ENSUREVISIBLE, 0, (LPARAM)hiddenLine.item);
    EXPECT_TRUE(WaitFor([&] {
        std::vector<COLORREF> colours = LineColours(view, LineOf(view, hidden).item);
        return Drawn(colours, COLOR_GRAYTEXT) && !Drawn(colours, COLOR_WINDOWTEXT);
    })) << "a hidden window's line is not dimmed";
    SendBoundedW(view, TVM_ENSUREVISIBLE, 0, (LPARAM)LineOf(view, main).item);
    EXPECT_TRUE(WaitFor([&] { return Drawn(LineColours(view, LineOf(view, main).item),
                                           COLOR_WINDOWTEXT); }));
    HWND box = GetDlgItem(tree, IDC_TREE_HIDE_HIDDEN);
    ASSERT_TRUE(PressUntil(box, [&] { return CheckState(box) == BST_CHECKED; }));
    EXPECT_TRUE(WaitFor([&] { return LineOf(view, hidden).item == 0; }));
    EXPECT_TRUE(LineOf(view, main).item);
    ASSERT_TRUE(PressUntil(box, [&] { return CheckState(box) == BST_UNCHECKED; }));
    EXPECT_TRUE(WaitFor([&] { return LineOf(view, hidden).item != 0; }));
}

TEST_F(WindowTreeTest, EveryUnreachableWindowIsFoundByHandleTextAndClassAndBecomesTheTarget) {
    EXPECT_EQ("", FindEveryWindowAndTargetIt(tvix, tree, fixture));
}

TEST_F(WindowTreeTest, KeysMoveTheTargetToTheWindowsWin32NamesFromANestedChild) {
    EXPECT_EQ("", MoveAlongTheHierarchy(tvix, tree, fixture));
}

TEST_F(WindowTreeTest, ClickingALineMakesItsWindowTheTargetAndFramesIt) {
    HWND main = fixture.Window(Main);
    ASSERT_TRUE(WaitFor([&] { return LineOf(view, main).item != 0; }));
    TreeLine line = LineOf(view, main);
    SendBoundedW(view, TVM_ENSUREVISIBLE, 0, (LPARAM)line.item);
    RECT rect = LineScreenRect(view, line.item);
    ASSERT_FALSE(IsRectEmpty(&rect));
    ClickAtSteadily(rect.left + 10, (rect.top + rect.bottom) / 2);
    EXPECT_TRUE(WaitFor([&] { return ShowsWindow(tvix, main) && tvix.Text(IDC_HOOK) == "&Hook"; }));
    // The frame is drawn on the window, a top-level window of another process.
    RECT r = WindowRect(main);
    EXPECT_TRUE(WaitFor([&] { return IsBlackPixel(r.left + 2, (r.top + r.bottom) / 2); }));
}

TEST_F(WindowTreeTest, WhileSpyingTheSelectionFollowsTheTargetOpeningTheNodesOnTheWay) {
    HWND inner = fixture.Window(Inner);
    ASSERT_TRUE(SpyOn(tvix, inner));
    EXPECT_TRUE(WaitFor([&] { return SelectedTreeWindow(view) == inner; }));
    // Following is not choosing: Tvix still spies.
    EXPECT_EQ("&Unhook", tvix.Text(IDC_HOOK));
}

TEST_F(WindowTreeTest, WindowsMadeRenamedHiddenAndDestroyedShowInPlace) {
    EXPECT_EQ("", ShowLiveChangesInPlace(tree, fixture));
    // Reordered: a window brought to the top moves to the top of its level's lines.
    HWND hanging = fixture.Window(Hanging);
    SetWindowPos(hanging, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitFor([&] {
        return FixtureTopLevelInZOrder(fixture.Id()) == FixtureLinesOf(view, 0, fixture.Id());
    }));
}

TEST_F(WindowTreeTest, AHungThreadStopsNeitherTheTreeNorTvix) {
    HWND hanging = fixture.Window(Hanging);
    ASSERT_TRUE(fixture.Command(HangThread, 8000));
    ASSERT_TRUE(WaitFor([&] { return !Answers(hanging, 50); }));
    // Found by its text, made the target: the pages' calls to it are bounded.
    FindInTree(tree, "hanging window");
    EXPECT_TRUE(WaitFor([&] { return SelectedTreeWindow(view) == hanging; }));
    EXPECT_TRUE(WaitFor([&] { return ShowsWindow(tvix, hanging); }));
    // The tree goes on: a window made meanwhile shows, and Tvix answers.
    HWND live = (HWND)fixture.Command(CreateLive, 0);
    EXPECT_TRUE(WaitFor([&] { return HasLineWithText(view, live, texts[Live]); }));
    EXPECT_TRUE(Answers(tvix.Dialog(), 1000));
    EXPECT_TRUE(Answers(tree, 1000));
    EXPECT_FALSE(Answers(hanging, 50)) << "the thread woke before the tree was seen to go on";
}

// The context menu's Owner, opened with the mouse and with the keyboard, from the owned pop-up's
// line: its owner's line is chosen and the owner becomes the target.
TEST_F(WindowTreeTest, OwnerFromTheContextMenuChoosesTheOwnersLine) {
    HWND owned = fixture.Window(Owned), main = fixture.Window(Main);
    ASSERT_EQ(main, GetWindow(owned, GW_OWNER));
    struct Case {
        const char* how;
        std::vector<WORD> keys; // none: the mouse
    };
    const Case cases[] = {{"a right click on the line", {}},
                          {"Shift+F10 in the tree", {VK_SHIFT, VK_F10}},
                          {"the menu key in the tree", {VK_APPS}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(FindInTree(tree, HandleText(owned))) << c.how << ": the find box took no focus";
        ASSERT_TRUE(Targeted(tvix, view, owned)) << c.how;
        if (c.keys.empty()) {
            HTREEITEM item = LineOf(view, owned).item;
            SendBoundedW(view, TVM_ENSUREVISIBLE, 0, (LPARAM)item);
            RECT rect = LineScreenRect(view, item);
            ASSERT_FALSE(IsRectEmpty(&rect)) << c.how;
            RightClickAtSteadily(rect.left + 10, (rect.top + rect.bottom) / 2);
        } else {
            ASSERT_TRUE(FocusTreeView(tree)) << c.how;
            PressKeys(c.keys);
        }
        HWND menu = 0;
        ASSERT_TRUE(WaitFor([&] {
            menu = FindWindowW(L"#32768", 0);
            return menu && IsWindowVisible(menu);
        })) << c.how << ": no menu";
        // The mnemonic goes to the menu's loop once it runs.
        ASSERT_TRUE(WaitFor([&] { return InMenuMode(tree); })) << c.how << ": no menu loop";
        PressKey('O'); // its mnemonic
        EXPECT_TRUE(Targeted(tvix, view, main)) << c.how;
        EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); })) << c.how;
        // The next case's click comes once the menu's loop has ended.
        EXPECT_TRUE(WaitFor([&] { return !InMenuMode(tree); })) << c.how;
    }
}

// Enter on the line the tree selected while following the target makes that window the target:
// tracking freezes on it.
TEST(WindowTreeEnter, EnterOnTheSelectedLineMakesItsWindowTheTarget) {
    const DWORD ctrlShiftF8 = MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    Fixture fixture;
    ASSERT_TRUE(fixture.Start("tree"));
    Tvix tvix;
    ASSERT_TRUE(tvix.StartEnglish({Dword("StartHookHotKey", ctrlShiftF8)}));
    HWND tree = OpenTreeWindow(tvix);
    ASSERT_TRUE(tree);
    HWND view = GetDlgItem(tree, IDC_TREE_VIEW), owned = fixture.Window(Owned);
    // Frozen on another window while the keyboard goes to the tree.
    FindInTree(tree, texts[Hidden]);
    ASSERT_TRUE(Targeted(tvix, view, fixture.Window(Hidden)));
    ASSERT_TRUE(FocusTreeView(tree));
    // Spying again by the hot key, which leaves the keyboard in the tree: the selection follows
    // the window under the cursor, which is not chosen.
    PressKeys({VK_CONTROL, VK_SHIFT, VK_F8});
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Unhook"; }));
    ASSERT_TRUE(SpyOn(tvix, owned));
    ASSERT_TRUE(WaitFor([&] { return SelectedTreeWindow(view) == owned; }));
    ASSERT_EQ(view, FocusOf(view));
    EXPECT_EQ("&Unhook", tvix.Text(IDC_HOOK));

    PressKey(VK_RETURN);
    EXPECT_TRUE(Targeted(tvix, view, owned));
    // Frozen: the cursor on another window leaves the target where Enter put it.
    ASSERT_TRUE(MoveCursorTo(fixture.Window(Hanging)));
    PumpMessages(500);
    EXPECT_TRUE(ShowsWindow(tvix, owned));
    EXPECT_TRUE(IsWindow(tree)) << "Enter closed the window";
    EXPECT_TRUE(tvix.Close());
}

// A window whose thread hangs says so on its line, and stops saying so once it answers again.
TEST_F(WindowTreeTest, TheLineOfAWindowWhoseThreadHangsSaysItIsNotResponding) {
    HWND hanging = fixture.Window(Hanging);
    const std::wstring answering = Wide(HandleText(hanging) + " \"" + texts[Hanging] + "\" " +
                                        classes[Hanging] + " tvix_fixture.exe");
    const std::wstring hung = answering + L" (not responding)";
    ASSERT_TRUE(WaitFor([&] { return LineOf(view, hanging).text == answering; }));
    ASSERT_TRUE(fixture.Command(HangThread, 9000));
    ASSERT_TRUE(WaitFor([&] { return !Answers(hanging, 50); }));
    // The system calls a thread hung once it has not taken its messages for a few seconds.
    EXPECT_TRUE(WaitFor([&] { return LineOf(view, hanging).text == hung; }, 9000))
        << "the line reads " << std::string(LineOf(view, hanging).text.begin(),
                                            LineOf(view, hanging).text.end());
    ASSERT_TRUE(WaitFor([&] { return Answers(hanging, 50); }, 15000));
    EXPECT_TRUE(WaitFor([&] { return LineOf(view, hanging).text == answering; }));
    EXPECT_TRUE(Answers(tvix.Dialog(), 1000));
}

TEST_F(WindowTreeTest, EscClosesTheWindowAndTheButtonOpensItAgain) {
    ClickToFocus(GetDlgItem(tree, IDC_TREE_FIND));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(tree); }));
    EXPECT_TRUE(OpenTreeWindow(tvix));
}

TEST_F(WindowTreeTest, ItsSizeAndPlaceAreKeptInAValueOfTheirOwnAndCtrlTOpensItThere) {
    const RECT wanted = {500, 300, 980, 820};
    SetWindowPos(tree, 0, wanted.left, wanted.top, wanted.right - wanted.left,
                 wanted.bottom - wanted.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] {
        RECT now = WindowRect(tree);
        return EqualRect(&now, &wanted) != 0;
    }));
    ClickToFocus(GetDlgItem(tree, IDC_TREE_FIND));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(tree); }));
    std::vector<BYTE> kept;
    for (const SettingValue& value : SnapshotSettings())
        if (value.name == "WindowTreePlace" && value.type == REG_BINARY) kept = value.bytes;
    ASSERT_EQ(sizeof(RECT), kept.size());
    EXPECT_EQ(0, memcmp(kept.data(), &wanted, sizeof wanted));
    // The eight settings keep their values beside it.
    DWORD language = 9;
    EXPECT_TRUE(ReadSetting("Language", &language));
    EXPECT_EQ(0u, language);

    // Ctrl+T in the main dialog opens it where it was.
    Activate(tvix.Dialog());
    HWND reopened = 0;
    for (int attempt = 0; attempt < 3 && !reopened; ++attempt) {
        PressKeys({VK_CONTROL, 'T'});
        WaitFor([&] { return (reopened = TreeWindowOf(tvix)) != 0; }, 2000);
    }
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(WaitFor([&] {
        RECT now = WindowRect(reopened);
        return EqualRect(&now, &wanted) != 0;
    }));
}

TEST(WindowTreeLanguages, TheWindowAndItsButtonSpeakRussian) {
    Tvix tvix;
    ASSERT_TRUE(tvix.StartEnglish({Dword("Language", 1)}));
    EXPECT_EQ("&Окна", tvix.Text(IDC_SHOW_TREE));
    HWND tree = OpenTreeWindow(tvix);
    ASSERT_TRUE(tree);
    EXPECT_EQ("Окна", WindowText(tree));
    EXPECT_EQ("&Найти:", WindowText(GetDlgItem(tree, IDC_TREE_FIND_LABEL)));
    EXPECT_EQ("&Скрыть невидимые окна", WindowText(GetDlgItem(tree, IDC_TREE_HIDE_HIDDEN)));
    std::vector<TreeLine> top = LevelLines(GetDlgItem(tree, IDC_TREE_VIEW), 0);
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(L"Окна только для сообщений", top.front().text);
    FindInTree(tree, "no window has this text");
    EXPECT_TRUE(WaitFor([&] {
        return WindowText(GetDlgItem(tree, IDC_TREE_STATUS)) ==
               "Нет такого окна: no window has this text";
    }));
    EXPECT_TRUE(tvix.Close());
}

} // namespace
