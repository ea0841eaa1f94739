// The style lists of the real Interface and Class pages: which names a word selects, that an update
// leaves a list as a rebuild would, and which word a selection writes into a real window.
#include "pages/PageProcedures.h"
#include "pages/StyleLists.h"
#include "res/resource.h"
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

enum class Which { Window, Extended, Class };

LONG selChanges = 0;

// The pages' dialogs pass a list's notifications on to the host, where they are counted.
INT_PTR CALLBACK CountingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) ++selChanges;
    if (message == WM_INITDIALOG)
        return lParam == IDD_PAGE_CLASS ? ClassPageProc(page, message, wParam, lParam)
                                        : InterfacePageProc(page, message, wParam, lParam);
    return 0;
}

// How the lists were once updated: rebuilt with their redrawing off (deselect every item, then
// select each entry that shares a bit with the word, in table order), unless a list already showed
// exactly the word's selection.
void UpdateAsBefore(HWND list, const StyleEntry* table, int count, DWORD word) {
    bool same = true;
    for (int i = 0; i < count; ++i)
        same = same && (SendMessageA(list, LB_GETSEL, i, 0) > 0) == ((table[i].value & word) != 0);
    if (same) return;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int i = 0; i < count; ++i)
        if (table[i].value & word) SendMessageA(list, LB_SETSEL, TRUE, i);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

// What a list shows and where its caret, anchor and scroll position are.
struct ListState {
    std::vector<bool> selected;
    LRESULT top, caret, anchor;
    bool operator==(const ListState& o) const {
        return selected == o.selected && top == o.top && caret == o.caret && anchor == o.anchor;
    }
};

ListState StateOf(HWND list) {
    ListState state;
    int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i)
        state.selected.push_back(SendMessageA(list, LB_GETSEL, i, 0) > 0);
    state.top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    state.caret = SendMessageA(list, LB_GETCARETINDEX, 0, 0);
    state.anchor = SendMessageA(list, LB_GETANCHORINDEX, 0, 0);
    return state;
}

std::string Describe(const ListState& state) {
    std::string text = "selected";
    for (size_t i = 0; i < state.selected.size(); ++i)
        if (state.selected[i]) text += " " + std::to_string(i);
    return text + "; top " + std::to_string(state.top) + ", caret " + std::to_string(state.caret) +
           ", anchor " + std::to_string(state.anchor);
}

class StyleListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(0);
        wc.lpszClassName = "StyleListTestHost";
        RegisterClassA(&wc);
        host_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 600, 600, 0, 0,
                                GetModuleHandleA(0), 0);
        ASSERT_TRUE(host_);
        // The pages as the program builds them, from its own templates and page procedures.
        interfacePage_ =
            CreateDialogParamA(GetModuleHandleA(0), MAKEINTRESOURCEA(IDD_PAGE_INTERFACE), host_,
                               CountingPageProc, IDD_PAGE_INTERFACE);
        classPage_ = CreateDialogParamA(GetModuleHandleA(0), MAKEINTRESOURCEA(IDD_PAGE_CLASS),
                                        host_, CountingPageProc, IDD_PAGE_CLASS);
        // The same pages once more, for the lists as they were once updated.
        interfaceTwin_ =
            CreateDialogParamA(GetModuleHandleA(0), MAKEINTRESOURCEA(IDD_PAGE_INTERFACE), host_,
                               CountingPageProc, IDD_PAGE_INTERFACE);
        classTwin_ = CreateDialogParamA(GetModuleHandleA(0), MAKEINTRESOURCEA(IDD_PAGE_CLASS),
                                        host_, CountingPageProc, IDD_PAGE_CLASS);
        ASSERT_TRUE(interfacePage_);
        ASSERT_TRUE(classPage_);
        ASSERT_TRUE(interfaceTwin_);
        ASSERT_TRUE(classTwin_);
        selChanges = 0;
    }
    void TearDown() override {
        if (host_) DestroyWindow(host_);
    }

    HWND List(Which which) const {
        switch (which) {
        case Which::Window: return GetDlgItem(interfacePage_, IDC_STYLE_LIST);
        case Which::Extended: return GetDlgItem(interfacePage_, IDC_EXSTYLE_LIST);
        default: return GetDlgItem(classPage_, IDC_CLASS_STYLE_LIST);
        }
    }

    HWND Twin(Which which) const {
        switch (which) {
        case Which::Window: return GetDlgItem(interfaceTwin_, IDC_STYLE_LIST);
        case Which::Extended: return GetDlgItem(interfaceTwin_, IDC_EXSTYLE_LIST);
        default: return GetDlgItem(classTwin_, IDC_CLASS_STYLE_LIST);
        }
    }

    static const StyleEntry* TableOf(Which which) {
        switch (which) {
        case Which::Window: return WindowStyleTable;
        case Which::Extended: return ExStyleTable;
        default: return ClassStyleTable;
        }
    }
    static int CountOf(Which which) {
        switch (which) {
        case Which::Window: return windowStyleCount;
        case Which::Extended: return exStyleCount;
        default: return classStyleCount;
        }
    }

    void Show(Which which, DWORD word) const {
        UpdateStyleWord(List(which), TableOf(which), CountOf(which), word);
    }

    static std::string ItemText(HWND list, int i) {
        char text[256] = "";
        SendMessageA(list, LB_GETTEXT, i, (LPARAM)text);
        return text;
    }

    static std::vector<std::string> Items(HWND list) {
        std::vector<std::string> items;
        int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i)
            items.push_back(ItemText(list, i));
        return items;
    }

    static Names Selected(HWND list, bool selected = true) {
        Names names;
        int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i)
            if ((SendMessageA(list, LB_GETSEL, i, 0) > 0) == selected)
                names.insert(ItemText(list, i));
        return names;
    }

    // What the user does with Ctrl-click: toggles one name, keeping the rest of the selection.
    static void UserSelects(HWND list, const std::string& name, bool on = true) {
        int index = (int)SendMessageA(list, LB_FINDSTRINGEXACT, -1, (LPARAM)name.c_str());
        ASSERT_GE(index, 0) << name;
        SendMessageA(list, LB_SETSEL, on, index);
    }

    // The list positions as the page asks for them.
    static std::vector<int> Positions(HWND list) {
        std::vector<int> positions(32);
        LRESULT count =
            SendMessageA(list, LB_GETSELITEMS, positions.size(), (LPARAM)positions.data());
        positions.resize(count > 0 ? (size_t)count : 0);
        return positions;
    }

    HWND host_ = 0;
    HWND interfacePage_ = 0;
    HWND classPage_ = 0;
    HWND interfaceTwin_ = 0;
    HWND classTwin_ = 0;
};

TEST_F(StyleListTest, ListsShowTheNamesInTheirFixedOrder) {
    const std::vector<std::string> window = Items(List(Which::Window));
    const std::vector<std::string> extended = Items(List(Which::Extended));
    const std::vector<std::string> klass = Items(List(Which::Class));
    ASSERT_EQ(27u, window.size());
    ASSERT_EQ(26u, extended.size());
    ASSERT_EQ(12u, klass.size());
    EXPECT_EQ("WS_BORDER", window.front());
    EXPECT_EQ("WS_VSCROLL", window.back());
    // The extended list is in its own order, not alphabetical.
    EXPECT_EQ("WS_EX_DLGMODALFRAME", extended[0]);
    EXPECT_EQ("WS_EX_TOPMOST", extended[2]);
    EXPECT_EQ("WS_EX_NOACTIVATE", extended.back());
    EXPECT_EQ("CS_BYTEALIGNCLIENT", klass.front());
    EXPECT_EQ("CS_VREDRAW", klass.back());
}

// Run in order on the same lists, so a selection left over from the previous word shows up.
TEST_F(StyleListTest, AWordSelectsEveryNameThatSharesABitWithIt) {
    struct Case {
        const char* what;
        Which which;
        DWORD word;
        Names selected;
    };
    const Case cases[] = {
        {"child with a border",
         Which::Window,
         WS_CHILD | WS_VISIBLE | WS_BORDER,
         {"WS_BORDER", "WS_CAPTION", "WS_CHILD", "WS_CHILDWINDOW", "WS_OVERLAPPEDWINDOW",
          "WS_POPUPWINDOW", "WS_TILEDWINDOW", "WS_VISIBLE"}},
        {"the word 0", Which::Window, 0, {}},
        {"only class-specific bits", Which::Window, 0x0000ffff, {}},
        {"pop-up", Which::Window, WS_POPUP, {"WS_POPUP", "WS_POPUPWINDOW"}},
        {"tab stop, its twin and the frames that hold it",
         Which::Window,
         WS_TABSTOP,
         {"WS_MAXIMIZEBOX", "WS_OVERLAPPEDWINDOW", "WS_TABSTOP", "WS_TILEDWINDOW"}},
        {"window edge alone",
         Which::Extended,
         WS_EX_WINDOWEDGE,
         {"WS_EX_WINDOWEDGE", "WS_EX_OVERLAPPEDWINDOW", "WS_EX_PALETTEWINDOW"}},
        {"the extended word 0", Which::Extended, 0, {}},
        {"bits without a name", Which::Extended, 0x00000802, {}},
        {"topmost", Which::Extended, WS_EX_TOPMOST, {"WS_EX_TOPMOST", "WS_EX_PALETTEWINDOW"}},
        {"class styles",
         Which::Class,
         CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS,
         {"CS_DBLCLKS", "CS_GLOBALCLASS", "CS_HREDRAW", "CS_VREDRAW"}},
        {"the class word 0", Which::Class, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.which, c.word);
        EXPECT_EQ(c.selected, Selected(List(c.which)));
    }
    // Selections made this way notify nobody, so a refresh never writes a style back.
    EXPECT_EQ(0, selChanges);
}

// The refresh leaves a list alone when it already shows the word, and otherwise rebuilds it,
// whatever the user or an earlier word left selected.
TEST_F(StyleListTest, UpdatingAListShowsTheWordWhateverItShowedBefore) {
    struct Case {
        const char* what;
        DWORD before;
        std::vector<std::string> userToggles;
        DWORD word;
    };
    const Case cases[] = {
        {"the same word", WS_CHILD | WS_VISIBLE, {}, WS_CHILD | WS_VISIBLE},
        {"another word", WS_POPUP | WS_BORDER, {}, WS_CHILD | WS_VISIBLE},
        {"a name the user added", WS_CHILD | WS_VISIBLE, {"WS_HSCROLL"}, WS_CHILD | WS_VISIBLE},
        {"a name the user took away", WS_CHILD | WS_VISIBLE, {"WS_VISIBLE"}, WS_CHILD | WS_VISIBLE},
        {"the word 0 after a selection", WS_VISIBLE, {"WS_TABSTOP"}, 0},
    };
    HWND list = List(Which::Window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(Which::Window, c.before);
        for (const std::string& name : c.userToggles) {
            bool selected = Selected(list).count(name) != 0;
            UserSelects(list, name, !selected);
        }
        UpdateStyleWord(list, WindowStyleTable, windowStyleCount, c.word);
        Names updated = Selected(list);
        // The names a word selects are the cases above; here it is the same selection.
        Show(Which::Window, c.word);
        EXPECT_EQ(Selected(list), updated);
    }
    EXPECT_EQ(0, selChanges);
}

// Many random words, each met from a random selection, caret, anchor and scroll position (as a
// user's clicks and an earlier word may leave them): the update changes only the items whose
// selection differs and leaves the list exactly as the rebuild leaves its twin.
TEST_F(StyleListTest, AnUpdateLeavesTheListExactlyAsARebuildDid) {
    std::mt19937 random(16);
    auto chance = [&](int percent) { return (int)(random() % 100) < percent; };
    const Which kinds[] = {Which::Window, Which::Extended, Which::Class};
    int changedSomething = 0, scrolled = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        Which which = kinds[round % 3];
        HWND list = List(which), twin = Twin(which);
        const StyleEntry* table = TableOf(which);
        const int count = CountOf(which);
        // The same starting point on both: the scroll position, then the caret (which may scroll
        // further), the anchor and the selection.
        int top = (int)(random() % count), caret = (int)(random() % count),
            anchor = (int)(random() % count);
        const bool partly = chance(50);
        std::vector<bool> before(count);
        for (int i = 0; i < count; ++i)
            before[i] = chance(30);
        for (HWND l : {list, twin}) {
            SendMessageA(l, LB_SETTOPINDEX, top, 0);
            SendMessageA(l, LB_SETCARETINDEX, caret, partly);
            SendMessageA(l, LB_SETANCHORINDEX, anchor, 0);
            for (int i = 0; i < count; ++i)
                SendMessageA(l, LB_SELITEMRANGE, before[i], MAKELPARAM(i, i));
        }
        const ListState start = StateOf(list);
        ASSERT_EQ(Describe(start), Describe(StateOf(twin)));
        // A word of some entries' values, sometimes the word shown already, sometimes none.
        DWORD word = 0;
        if (chance(10)) {
            for (int i = 0; i < count; ++i)
                if (before[i]) word |= table[i].value;
        } else if (!chance(5)) {
            for (int i = 0; i < count; ++i)
                if (chance(25)) word |= table[i].value;
        }

        UpdateStyleWord(list, table, count, word);
        UpdateAsBefore(twin, table, count, word);

        const ListState after = StateOf(list);
        ASSERT_EQ(Describe(StateOf(twin)), Describe(after)) << "from " << Describe(start);
        changedSomething += after.selected != start.selected;
        scrolled += after.top != start.top;
    }
    // The cases did reach the update's work, and its scrolling.
    EXPECT_GT(changedSomething, 1000);
    EXPECT_GT(scrolled, 100);
    EXPECT_EQ(0, selChanges);
}

TEST_F(StyleListTest, ZeroValuedNamesAreNeverSelected) {
    struct Case {
        Which which;
        Names unselected;
    };
    const Case cases[] = {
        {Which::Window, {"WS_OVERLAPPED", "WS_TILED"}},
        {Which::Extended, {"WS_EX_LEFT", "WS_EX_LTRREADING", "WS_EX_RIGHTSCROLLBAR"}},
        {Which::Class, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.which);
        Show(c.which, 0xffffffff);
        EXPECT_EQ(c.unselected, Selected(List(c.which), false));
    }
}

// The word shown on the page, then what the user changes in the list, then the word written.
TEST_F(StyleListTest, ASelectionComposesTheWordWrittenIntoTheWindow) {
    struct Case {
        const char* what;
        int index;
        DWORD shown;
        bool clearFirst;
        std::vector<std::string> added;
        DWORD written;
    };
    const Case cases[] = {
        {"child with a border, plus WS_TABSTOP",
         GWL_STYLE,
         WS_CHILD | WS_VISIBLE | WS_BORDER,
         false,
         {"WS_TABSTOP"},
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_POPUP | WS_DLGFRAME | WS_SYSMENU |
             WS_THICKFRAME | WS_MINIMIZEBOX},
        {"the shown selection drops the class-specific bits",
         GWL_STYLE,
         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | 0x1234,
         false,
         {},
         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS},
        {"WS_OVERLAPPED alone", GWL_STYLE, WS_CHILD | WS_VISIBLE, true, {"WS_OVERLAPPED"}, 0},
        {"nothing selected", GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_HSCROLL, true, {}, 0},
        {"window edge, plus WS_EX_ACCEPTFILES",
         GWL_EXSTYLE,
         WS_EX_WINDOWEDGE,
         false,
         {"WS_EX_ACCEPTFILES"},
         WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES | WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW |
             WS_EX_TOPMOST},
        {"WS_EX_LEFT alone",
         GWL_EXSTYLE,
         WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES,
         true,
         {"WS_EX_LEFT"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool extended = c.index == GWL_EXSTYLE;
        HWND list = List(extended ? Which::Extended : Which::Window);
        Show(extended ? Which::Extended : Which::Window, c.shown);
        if (c.clearFirst) SendMessageA(list, LB_SETSEL, FALSE, -1);
        for (const std::string& name : c.added)
            UserSelects(list, name);
        std::vector<int> positions = Positions(list);

        const StyleEntry* table = extended ? ExStyleTable : WindowStyleTable;
        int count = extended ? exStyleCount : windowStyleCount;
        DWORD composed =
            ComposeStyleWord(table, count, positions.data(), (unsigned)positions.size());
        EXPECT_EQ(c.written, composed);
        if (!extended) EXPECT_EQ(0u, composed & 0xffff);

        // A child of the host, so that the window manager forces no flag of its own on the word.
        HWND window = CreateWindowExA(0, "StyleListTestHost", "", WS_CHILD, 0, 0, 10, 10, host_, 0,
                                      GetModuleHandleA(0), 0);
        ASSERT_TRUE(window);
        SetWindowLongA(window, c.index, extended ? WS_EX_STATICEDGE : WS_CHILD | 0x0401);
        ApplyStyleSelection(window, c.index, positions.data(), (unsigned)positions.size());
        DWORD actual = (DWORD)GetWindowLongA(window, c.index);
        if (extended) {
            // A child keeps no window edge without a dialog frame, and topmost is not set this way.
            DWORD kept = ~(DWORD)(WS_EX_WINDOWEDGE | WS_EX_TOPMOST);
            EXPECT_EQ(c.written & kept, actual & kept);
        } else {
            EXPECT_EQ(c.written, actual);
        }
        DestroyWindow(window);
    }
}

} // namespace
