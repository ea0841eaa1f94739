// The window tree's parts on real windows of the test's own: the levels and moves as Win32 names
// them, the find box's query, the search of the desktop, and the tree view's lines kept true by
// the comparison as windows come, go, move, change and hide.
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include "tree/DesktopTree.h"
#include "tree/DesktopWindows.h"
#include "tree/LevelLister.h"
#include "tree/WindowSearch.h"
#include "win32/WindowNames.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include <vector>

using namespace tvixtest;

namespace {

HWND Top(const char* text, bool visible = true) {
    RegisterPlainTestClass("TvixTreeUnit");
    return CreateWindowExA(0, "TvixTreeUnit", text, WS_OVERLAPPED | (visible ? WS_VISIBLE : 0), 0,
                           0, 100, 100, 0, 0, 0, 0);
}

HWND Child(HWND parent, const char* text) {
    return CreateWindowExA(0, "TvixTreeUnit", text, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                           0, 0, 0);
}

TEST(DesktopWindows, LevelsAndMovesAreTheOnesWin32Names) {
    HWND top = Top("levels");
    HWND a = Child(top, "a"), b = Child(top, "b"), c = Child(top, "c");
    HWND inner = Child(b, "inner");
    HWND owned = CreateWindowExA(0, "TvixTreeUnit", "owned", WS_POPUP, 0, 0, 5, 5, top, 0, 0, 0);
    HWND message = CreateWindowExA(0, "TvixTreeUnit", "message", 0, 0, 0, 0, 0, HWND_MESSAGE, 0,
                                   0, 0);
    // Children in Z-order: the older above the newer.
    EXPECT_EQ((std::vector<HWND>{a, b, c}), WindowsOfLevel(top));
    std::vector<HWND> topLevel = WindowsOfLevel(desktopLevel);
    EXPECT_NE(topLevel.end(), std::find(topLevel.begin(), topLevel.end(), top));
    EXPECT_EQ(topLevel.end(), std::find(topLevel.begin(), topLevel.end(), message));
    std::vector<HWND> messageOnly = WindowsOfLevel(MessageOnlyLevel());
    EXPECT_NE(messageOnly.end(), std::find(messageOnly.begin(), messageOnly.end(), message));

    EXPECT_EQ(desktopLevel, LevelOf(top));
    EXPECT_EQ(desktopLevel, LevelOf(owned)) << "an owned pop-up stands on the top level";
    EXPECT_EQ(MessageOnlyLevel(), LevelOf(message));
    EXPECT_EQ(b, LevelOf(inner));
    EXPECT_EQ((std::vector<LevelKey>{desktopLevel, top, b}), LevelsAbove(inner));
    EXPECT_EQ((std::vector<LevelKey>{MessageOnlyLevel()}), LevelsAbove(message));
    EXPECT_TRUE(LevelsAbove(VanishedWindow()).empty());

    struct Case {
        HWND from;
        Move move;
        HWND to;
    };
    const Case cases[] = {
        {b, Move::Parent, top},     {b, Move::FirstChild, inner}, {b, Move::Previous, a},
        {b, Move::Next, c},         {a, Move::Previous, 0},       {c, Move::Next, 0},
        {owned, Move::Owner, top},  {b, Move::Owner, 0},          {top, Move::Parent, 0},
        {message, Move::Parent, 0}, {inner, Move::FirstChild, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.to, WindowAfterMove(c.from, c.move)) << (int)c.move;
    DestroyWindow(message);
    DestroyWindow(owned);
    DestroyWindow(top);
}

TEST(DesktopWindows, TextsAreReadWithoutSendingAMessage) {
    HWND top = Top("kept text");
    // A window whose procedure would answer WM_GETTEXT otherwise: the kept text is what shows.
    SetWindowLongPtrW(top, GWLP_WNDPROC, (LONG_PTR)+[](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_GETTEXT) return (LRESULT)0;
        return DefWindowProcW(w, m, wp, lp);
    });
    EXPECT_EQ(L"kept text", StoredWindowText(top));
    EXPECT_EQ(L"TvixTreeUnit", ClassNameOf(top));
    EXPECT_EQ(GetCurrentProcessId(), ProcessOfWindow(top));
    DestroyWindow(top);
}

TEST(WindowSearch, TheQueryIsAHandleInEitherNotationOrAPart) {
    struct Case {
        const wchar_t* typed;
        bool hex;
        DWORD hexValue;
        bool decimal;
        DWORD decimalValue;
        const wchar_t* part;
    };
    const Case cases[] = {
        {L"0x1A2b", true, 0x1a2b, false, 0, L"0x1a2b"},
        {L"1a2b", true, 0x1a2b, false, 0, L"1a2b"},
        {L"12345", true, 0x12345, true, 12345, L"12345"},
        {L"  NotePad ", false, 0, false, 0, L"notepad"},
        {L"0x", false, 0, false, 0, L"0x"},
        {L"ffffffff", true, 0xffffffff, false, 0, L"ffffffff"},
        {L"4294967296", false, 0, false, 0, L"4294967296"}, // beyond 32 bits
        {L"0x123456789", false, 0, false, 0, L"0x123456789"},
        {L"", false, 0, false, 0, L""},
    };
    for (const Case& c : cases) {
        WindowQuery q = ParseWindowQuery(c.typed);
        EXPECT_EQ(c.hex, q.hexValid) << c.typed;
        if (c.hex) EXPECT_EQ(c.hexValue, q.hexValue) << c.typed;
        EXPECT_EQ(c.decimal, q.decimalValid) << c.typed;
        if (c.decimal) EXPECT_EQ(c.decimalValue, q.decimalValue) << c.typed;
        EXPECT_EQ(c.part, q.part) << c.typed;
    }
}

TEST(WindowSearch, FindsByHandleFirstThenTheNextWhoseFactsMatchGoingRound) {
    HWND one = Top("Search alpha one"), two = Top("Search alpha two");
    HWND hidden = Top("Search alpha hidden", false);
    auto facts = [](HWND w) { return WindowFacts{StoredWindowText(w), ClassNameOf(w), L""}; };
    WindowQuery alpha = ParseWindowQuery(L"ALPHA");
    // In tree order: the newer top-level window stands above.
    HWND first = FindNextWindow(alpha, 0, false, 0, facts);
    ASSERT_TRUE(first == one || first == two);
    HWND second = FindNextWindow(alpha, first, false, 0, facts);
    EXPECT_EQ(first == one ? two : one, second);
    EXPECT_EQ(first, FindNextWindow(alpha, second, false, 0, facts)) << "going round";
    // Hidden windows only when asked; the process passed over never by its facts.
    std::vector<HWND> all;
    HWND at = 0;
    for (int i = 0; i < 3; ++i)
        all.push_back(at = FindNextWindow(alpha, at, true, 0, facts));
    EXPECT_NE(all.end(), std::find(all.begin(), all.end(), hidden));
    EXPECT_EQ(0, FindNextWindow(alpha, 0, true, GetCurrentProcessId(), facts));
    // A handle is found whatever else matches, hidden and in the process passed over too.
    wchar_t handle[16];
    wsprintfW(handle, L"%lx", (DWORD)(ULONG_PTR)hidden);
    EXPECT_EQ(hidden, FindNextWindow(ParseWindowQuery(handle), 0, false,
                                     GetCurrentProcessId(), facts));
    wsprintfW(handle, L"%lu", (DWORD)(ULONG_PTR)two);
    EXPECT_EQ(two, FindNextWindow(ParseWindowQuery(handle), 0, false, 0, facts));
    EXPECT_EQ(0, FindNextWindow(ParseWindowQuery(L"no window holds this"), 0, true, 0, facts));
    DestroyWindow(one);
    DestroyWindow(two);
    DestroyWindow(hidden);
}

// A tree view in a window of the test's own that hands its notifications to the tree.
class TreeHost {
  public:
    TreeHost() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = L"TvixTreeUnitHost";
        RegisterClassW(&wc);
        host_ = CreateWindowExW(0, L"TvixTreeUnitHost", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                600, 0, 0, 0, 0);
        SetWindowLongPtrW(host_, GWLP_USERDATA, (LONG_PTR)this);
        view_ = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 0, 0,
                                400, 600, host_, 0, 0, 0);
        tree.Attach(view_, [](DWORD) { return std::wstring(L"test.exe"); });
    }
    ~TreeHost() { DestroyWindow(host_); }
    HWND View() const { return view_; }
    // The windows of the level as the lines show them: the top level for a null item.
    std::vector<HWND> Lines(HTREEITEM parent) const {
        std::vector<HWND> windows;
        for (HTREEITEM item = TreeView_GetChild(view_, parent); item;
             item = TreeView_GetNextSibling(view_, item))
            if (!tree.IsMessageOnlyNode(item)) windows.push_back(tree.WindowOf(item));
        return windows;
    }
    DesktopTree tree;

  private:
    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        TreeHost* self = (TreeHost*)GetWindowLongPtrW(window, GWLP_USERDATA);
        if (message == WM_NOTIFY && self) {
            NMHDR* header = (NMHDR*)lParam;
            switch (header->code) {
            case TVN_ITEMEXPANDINGW: self->tree.OnItemExpanding(*(NMTREEVIEWW*)header); break;
            case TVN_DELETEITEMW: self->tree.OnDeleteItem(*(NMTREEVIEWW*)header); break;
            case TVN_GETDISPINFOW: self->tree.OnGetDispInfo(*(NMTVDISPINFOW*)header); break;
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    HWND host_ = 0, view_ = 0;
};

TEST(DesktopTree, TheComparisonKeepsEachLevelInTheDesktopsOrder) {
    HWND a = Top("tree a");
    TreeHost host;
    host.tree.Fill();
    EXPECT_EQ(WindowsOfLevel(desktopLevel), host.Lines(0));
    ASSERT_TRUE(host.tree.ItemOf(a));
    EXPECT_EQ(L"test.exe", host.tree.ProgramName(GetCurrentProcessId()));

    // Made, brought to the bottom and to the top, renamed, destroyed: in step after a comparison.
    HWND b = Top("tree b");
    host.tree.UpdateAll();
    EXPECT_EQ(WindowsOfLevel(desktopLevel), host.Lines(0));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    host.tree.UpdateAll();
    EXPECT_EQ(WindowsOfLevel(desktopLevel), host.Lines(0));
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    host.tree.MarkWindow(a);
    host.tree.UpdateMarked();
    EXPECT_EQ(WindowsOfLevel(desktopLevel), host.Lines(0));
    SetWindowTextA(b, "tree b renamed");
    Sleep(300); // past the time a line's facts are taken as fresh
    EXPECT_NE(std::wstring::npos, host.tree.LineText(b).find(L"\"tree b renamed\" TvixTreeUnit"));
    DestroyWindow(b);
    host.tree.UpdateAll();
    EXPECT_EQ(0, host.tree.ItemOf(b));
    EXPECT_EQ(WindowsOfLevel(desktopLevel), host.Lines(0));

    // Hidden windows go and come back with the setting.
    HWND hidden = Top("tree hidden", false);
    host.tree.UpdateAll();
    EXPECT_TRUE(host.tree.ItemOf(hidden));
    host.tree.SetHiddenShown(false);
    EXPECT_EQ(0, host.tree.ItemOf(hidden));
    EXPECT_TRUE(host.tree.ItemOf(a));
    host.tree.SetHiddenShown(true);
    EXPECT_TRUE(host.tree.ItemOf(hidden));
    DestroyWindow(hidden);
    DestroyWindow(a);
}

TEST(DesktopTree, ChildrenAreReadWhenRevealedAndFollowTheirLevel) {
    HWND top = Top("tree parent");
    HWND first = Child(top, "first"), second = Child(top, "second");
    HWND inner = Child(second, "inner");
    TreeHost host;
    host.tree.Fill();
    EXPECT_EQ(0, host.tree.ItemOf(first)) << "children are read when their node opens";
    HTREEITEM item = host.tree.Reveal(inner);
    ASSERT_TRUE(item);
    EXPECT_EQ(inner, host.tree.WindowOf(item));
    EXPECT_EQ((std::vector<HWND>{first, second}), host.Lines(host.tree.ItemOf(top)));

    // A child made on an open level shows; one that goes takes its line and those below it.
    HWND third = Child(top, "third");
    host.tree.UpdateAll();
    EXPECT_EQ((std::vector<HWND>{first, second, third}), host.Lines(host.tree.ItemOf(top)));
    DestroyWindow(second);
    host.tree.UpdateAll();
    EXPECT_EQ((std::vector<HWND>{first, third}), host.Lines(host.tree.ItemOf(top)));
    EXPECT_EQ(0, host.tree.ItemOf(inner));

    // A message-only window is revealed under its node.
    HWND message = CreateWindowExA(0, "TvixTreeUnit", "message", 0, 0, 0, 0, 0, HWND_MESSAGE, 0,
                                   0, 0);
    HTREEITEM messageItem = host.tree.Reveal(message);
    ASSERT_TRUE(messageItem);
    EXPECT_TRUE(host.tree.IsMessageOnlyNode(TreeView_GetParent(host.View(), messageItem)));
    EXPECT_EQ(0, host.tree.Reveal(VanishedWindow()));
    DestroyWindow(message);
    DestroyWindow(top);
}

TEST(DesktopTree, ListsReadElsewhereAreShownUnlessOneBegunLaterIsShown) {
    HWND top = Top("tree lists");
    HWND a = Child(top, "a");
    TreeHost host;
    host.tree.Fill();
    ASSERT_TRUE(host.tree.Reveal(a));
    HTREEITEM topItem = host.tree.ItemOf(top);
    std::vector<LevelKey> asked;
    host.tree.ListElsewhere([&](const std::vector<LevelKey>& levels, bool) { asked = levels; });
    HWND b = Child(top, "b");
    host.tree.MarkWindow(b);
    host.tree.UpdateMarked();
    EXPECT_EQ(std::vector<LevelKey>{top}, asked) << "the update's level is handed on";
    EXPECT_EQ(std::vector<HWND>{a}, host.Lines(topItem)) << "and not listed where it is shown";

    LevelList older = ListLevel(top, true);
    DestroyWindow(b);
    HWND hidden = CreateWindowExA(0, "TvixTreeUnit", "hidden", WS_CHILD, 0, 0, 10, 10, top, 0, 0, 0);
    LevelList newer = ListLevel(top, true);
    EXPECT_LT(older.sequence, newer.sequence);
    host.tree.ApplyLists({newer});
    EXPECT_EQ((std::vector<HWND>{a, hidden}), host.Lines(topItem));

    // Dropped: a list begun before the one shown, one for the other setting of hidden windows,
    // one cut short.
    volatile LONG stop = 1;
    LevelList cut = ListLevel(top, true, &stop);
    EXPECT_FALSE(cut.complete);
    const LevelList dropped[] = {older, ListLevel(top, false), cut};
    for (const LevelList& list : dropped) {
        host.tree.ApplyLists({list});
        EXPECT_EQ((std::vector<HWND>{a, hidden}), host.Lines(topItem)) << list.sequence;
    }
    // A list of a level no longer in the tree changes nothing.
    LevelList ofA = ListLevel(a, true);
    host.tree.ApplyLists({ofA});
    DestroyWindow(hidden);
    host.tree.ApplyLists({ListLevel(top, true)});
    EXPECT_EQ(std::vector<HWND>{a}, host.Lines(topItem));

    // Revealed later: a window just made waits for its level's list instead of listing it.
    HWND fresh = Top("tree fresh");
    asked.clear();
    EXPECT_EQ(0, host.tree.Reveal(fresh, DesktopTree::Listing::Later));
    EXPECT_EQ(std::vector<LevelKey>{desktopLevel}, asked);
    host.tree.ApplyLists({ListLevel(desktopLevel, true)});
    HTREEITEM freshItem = host.tree.Reveal(fresh, DesktopTree::Listing::Later);
    ASSERT_TRUE(freshItem);
    EXPECT_EQ(fresh, host.tree.WindowOf(freshItem));
    DestroyWindow(fresh);
    DestroyWindow(top);
}

// A window of the test's own that counts the lister's messages.
struct ListerTold {
    static constexpr UINT message = WM_APP + 7;
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == message) {
            ++count;
            if (wParam || lParam) ++carried;
            return 0;
        }
        return DefWindowProcW(window, msg, wParam, lParam);
    }
    static int count, carried;
};
int ListerTold::count = 0;
int ListerTold::carried = 0;

TEST(LevelLister, ListsOnItsThreadAndTellsWithAnEmptyMessageUntilStopped) {
    HWND top = Top("lister");
    HWND a = Child(top, "a"), b = Child(top, "b");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ListerTold::Proc;
    wc.lpszClassName = L"TvixListerTold";
    RegisterClassW(&wc);
    HWND told = CreateWindowExW(0, L"TvixListerTold", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, 0);
    LevelLister lister;
    ASSERT_TRUE(lister.Start(told, ListerTold::message));
    lister.Ask({top, desktopLevel}, true);
    std::vector<LevelList> lists;
    ASSERT_TRUE(WaitFor([&] {
        std::vector<LevelList> taken = lister.TakeFinished();
        lists.insert(lists.end(), taken.begin(), taken.end());
        return lists.size() >= 2;
    }));
    ASSERT_EQ(2u, lists.size());
    EXPECT_GE(ListerTold::count, 1);
    EXPECT_EQ(0, ListerTold::carried);
    const LevelList& children = lists[0].level == top ? lists[0] : lists[1];
    const LevelList& desktop = lists[0].level == top ? lists[1] : lists[0];
    EXPECT_EQ((std::vector<HWND>{a, b}), children.windows);
    EXPECT_TRUE(children.complete);
    EXPECT_EQ(desktopLevel, desktop.level);
    EXPECT_NE(desktop.windows.end(), std::find(desktop.windows.begin(), desktop.windows.end(), top));
    EXPECT_LT(children.sequence, desktop.sequence) << "read in the order asked";

    // Hidden windows left out when they are not shown.
    ShowWindow(b, SW_HIDE);
    lister.Ask({top}, false);
    lists.clear();
    ASSERT_TRUE(WaitFor([&] {
        lists = lister.TakeFinished();
        return !lists.empty();
    }));
    EXPECT_EQ(std::vector<HWND>{a}, lists[0].windows);
    EXPECT_FALSE(lists[0].hiddenShown);

    // Stopped, it tells nothing more.
    lister.Stop();
    PumpMessages(50);
    int before = ListerTold::count;
    lister.Ask({top}, true);
    PumpMessages(300);
    EXPECT_EQ(before, ListerTold::count);
    EXPECT_TRUE(lister.TakeFinished().empty());
    DestroyWindow(told);
    DestroyWindow(top);
}

} // namespace
