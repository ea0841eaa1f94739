// The main dialog's chords: a chord pressed in the watched window or any window inside it reaches
// that window as its command, and the focused control does not act on it; keys elsewhere are left
// alone.
#include "app/MainKeys.h"
#include "res/resource.h"
#include "tests/support/Clipboard.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Waiting.h"
#include <gtest/gtest.h>
#include <vector>

using namespace tvixtest;

namespace {

struct Command {
    WORD id;
    WORD code;
    HWND control;
};
std::vector<Command> commands;
constexpr int editId = 7;

LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The edits' own notifications (EN_SETFOCUS and the like) are not chords.
    if (message == WM_COMMAND && LOWORD(wParam) != editId)
        commands.push_back({LOWORD(wParam), HIWORD(wParam), (HWND)lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeTopLevel(int x) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RecordCommands;
    windowClass.hInstance = GetModuleHandleW(0);
    windowClass.lpszClassName = L"MainKeysTestWindow";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"MainKeysTestWindow", L"keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x,
                           100, 300, 200, 0, 0, 0, 0);
}

HWND MakeEdit(HWND parent, const wchar_t* text) {
    return CreateWindowExW(0, L"Edit", text, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200,
                           24, parent, (HMENU)editId, 0, 0);
}

void FocusAndSelectAll(HWND edit) {
    HWND top = GetAncestor(edit, GA_ROOT);
    SetForegroundWindow(top);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    ASSERT_TRUE(WaitFor([&] { return GetFocus() == edit && GetForegroundWindow() == top; }));
}

std::wstring EditText(HWND edit) {
    wchar_t text[64] = {};
    GetWindowTextW(edit, text, 64);
    return text;
}

class MainKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        commands.clear();
        main_ = MakeTopLevel(100);
        // The page in between, as the main dialog holds its pages.
        page_ = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 280, 150, main_,
                                (HMENU)3000, 0, 0);
        edit_ = MakeEdit(page_, L"inside");
        other_ = MakeTopLevel(450);
        otherEdit_ = MakeEdit(other_, L"elsewhere");
        StartMainKeys(main_);
    }
    void TearDown() override {
        StopMainKeys();
        DestroyWindow(other_);
        DestroyWindow(main_);
    }
    HWND main_, page_, edit_, other_, otherEdit_;
};

TEST_F(MainKeysTest, ChordInsideGivesTheCommandAndTheControlDoesNotActOnIt) {
    ASSERT_TRUE(SetClipboardText(L"before"));
    FocusAndSelectAll(edit_);
    PressKeys({VK_CONTROL, 'C'});
    ASSERT_TRUE(WaitFor([] { return !commands.empty(); }));
    PumpMessages(200);
    ASSERT_EQ(1u, commands.size()) << "one press, one command";
    EXPECT_EQ(IDM_COPY_VALUE, commands[0].id);
    EXPECT_EQ(1, commands[0].code) << "an accelerator's code when no control has the id";
    EXPECT_EQ(nullptr, commands[0].control);
    EXPECT_EQ(L"before", ClipboardText()) << "the edit did not copy its own selection";

    commands.clear();
    PressKeys({VK_CONTROL, VK_SHIFT, 'C'});
    ASSERT_TRUE(WaitFor([] { return !commands.empty(); }));
    EXPECT_EQ(IDM_COPY_ALL, commands[0].id) << "Shift makes it another chord";

    commands.clear();
    PressKeys({VK_CONTROL, VK_INSERT});
    ASSERT_TRUE(WaitFor([] { return !commands.empty(); }));
    EXPECT_EQ(IDM_COPY_VALUE, commands[0].id);

    // A key that is no chord still reaches the control.
    commands.clear();
    PressKey('X');
    ASSERT_TRUE(WaitFor([&] { return EditText(edit_) == L"x"; }))
        << "typing replaced the selection";
    EXPECT_TRUE(commands.empty());
}

TEST_F(MainKeysTest, ChordForAControlOfTheWindowClicksIt) {
    HWND button = CreateWindowExW(0, L"Button", L"all", WS_CHILD | WS_VISIBLE, 220, 10, 60, 24,
                                  main_, (HMENU)IDM_COPY_ALL, 0, 0);
    FocusAndSelectAll(edit_);
    PressKeys({VK_CONTROL, VK_SHIFT, 'C'});
    ASSERT_TRUE(WaitFor([] { return !commands.empty(); }));
    EXPECT_EQ(IDM_COPY_ALL, commands[0].id);
    EXPECT_EQ(BN_CLICKED, commands[0].code);
    EXPECT_EQ(button, commands[0].control);
}

TEST_F(MainKeysTest, KeysOfOtherWindowsAndAfterStopAreLeftAlone) {
    ASSERT_TRUE(SetClipboardText(L"before"));
    FocusAndSelectAll(otherEdit_);
    PressKeys({VK_CONTROL, 'C'});
    ASSERT_TRUE(WaitFor([] { return ClipboardText() == L"elsewhere"; }))
        << "the other window's edit copied as usual";
    EXPECT_TRUE(commands.empty());

    StopMainKeys();
    FocusAndSelectAll(edit_);
    PressKeys({VK_CONTROL, 'C'});
    ASSERT_TRUE(WaitFor([] { return ClipboardText() == L"inside"; }));
    EXPECT_TRUE(commands.empty());
}

} // namespace
