// A field shows a text of any length whole, also when its page was hidden while it came; and a
// text that the field cuts (a long path, a reason) is the field's tooltip, a text that fits none.
#include "pages/FieldTips.h"
#include "pages/InfoPages.h"
#include "pages/ShownFields.h"
#include "res/resource.h"
#include "tests/unit/ProgramPages.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

using namespace tvixtest;

namespace {

std::wstring TipOf(HWND tips, HWND field) {
    static wchar_t text[1024];
    text[0] = 0;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(field);
    tool.uId = (UINT_PTR)field;
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 1024, (LPARAM)&tool);
    return text;
}

std::wstring FieldText(HWND page, int id) {
    BringPagesUpToDate();
    wchar_t text[1024] = L"";
    GetDlgItemTextW(page, id, text, 1024);
    return text;
}

TEST(FieldTipsTest, ALongTextShowsWholeAndAsTheTipAShortOneHasNoTip) {
    TrackingState tracking = {};
    HWND mainDlg = CreateProgramPages(tracking);
    ASSERT_TRUE(mainDlg);
    HWND tips = FieldTipsWindow();
    ASSERT_TRUE(tips);
    HWND page = InfoPages().processPage;
    ASSERT_NE(page, ShownPage()) << "the page is hidden: the text waits for it";
    std::wstring path = L"C:\\";
    while (path.size() < 300)
        path += L"a folder of its own\\";
    path += L"program.exe";
    ShowText(page, IDC_PROGRAM_PATH, path.c_str());
    EXPECT_EQ(path, FieldText(page, IDC_PROGRAM_PATH));
    EXPECT_EQ(path, TipOf(tips, GetDlgItem(page, IDC_PROGRAM_PATH)));
    ShowText(page, IDC_PROGRAM_PATH, L"C:\\a.exe");
    EXPECT_EQ(L"C:\\a.exe", FieldText(page, IDC_PROGRAM_PATH));
    EXPECT_EQ(L"", TipOf(tips, GetDlgItem(page, IDC_PROGRAM_PATH)));
    DestroyWindow(mainDlg);
}

} // namespace
