// The names and words the message log gives messages: the standard names and the common
// controls' by the class of real windows, registered names, WM_USER+n and WM_APP+n, the groups
// the filter goes by, and the parameters of the common messages in words.
#include "messages/LogLines.h"
#include "messages/MessageGroups.h"
#include "messages/MessageNames.h"
#include "messages/ParameterText.h"
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// The kind of control a real window of the class is taken for.
ControlKind KindOfRealWindow(const wchar_t* className) {
    INITCOMMONCONTROLSEX classes = {sizeof classes,
                                    ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    HWND window = CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    DestroyWindow(window);
    return ControlKindOfClass(name);
}

struct NameCase {
    const wchar_t* className;
    UINT message;
    const wchar_t* name;
};

const NameCase nameCases[] = {
    {L"Static", WM_SETTEXT, L"WM_SETTEXT"},
    {L"Static", WM_NCHITTEST, L"WM_NCHITTEST"},
    {L"Static", WM_MOUSEWHEEL, L"WM_MOUSEWHEEL"},
    {L"Static", WM_KEYDOWN, L"WM_KEYDOWN"},     // not WM_KEYFIRST, the limit of the same value
    {L"Static", WM_MOUSEMOVE, L"WM_MOUSEMOVE"}, // not WM_MOUSEFIRST
    {L"Button", BM_GETCHECK, L"BM_GETCHECK"},
    {L"Button", BCM_GETIDEALSIZE, L"BCM_GETIDEALSIZE"},
    {L"Edit", EM_SETSEL, L"EM_SETSEL"},
    {L"Edit", EM_SETCUEBANNER, L"EM_SETCUEBANNER"},
    {L"ListBox", LB_ADDSTRING, L"LB_ADDSTRING"},
    {L"ComboBox", CB_SETCURSEL, L"CB_SETCURSEL"},
    {L"ScrollBar", SBM_SETPOS, L"SBM_SETPOS"},
    {L"SysTabControl32", TCM_GETCURSEL, L"TCM_GETCURSEL"},
    {L"SysListView32", LVM_GETITEMA, L"LVM_GETITEMA"},
    {L"SysListView32", LVM_GETITEMW, L"LVM_GETITEMW"},
    {L"SysListView32", CCM_SETVERSION, L"CCM_SETVERSION"},
    {L"SysTreeView32", TVM_INSERTITEMW, L"TVM_INSERTITEMW"},
    // A control's message to a window of another class is only a number past WM_USER.
    {L"Static", LVM_GETITEMA, L"WM_USER+3077"},
    {L"Edit", BM_GETCHECK, L"0x00F0"},
    {L"Static", WM_USER + 7, L"WM_USER+7"},
    {L"Static", WM_APP + 3, L"WM_APP+3"},
    {L"Static", 0x0118, L"0x0118"}, // no name in the headers
};

TEST(MessageNamesTest, StandardAndControlMessagesAreNamedByTheClassOfTheirWindow) {
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.message);
        EXPECT_EQ(std::wstring(c.name), MessageName(c.message, KindOfRealWindow(c.className)));
    }
}

TEST(MessageNamesTest, RegisteredMessagesHaveTheNameTheyWereRegisteredWith) {
    UINT message = RegisterWindowMessageW(L"TvixUnitRegisteredName");
    ASSERT_GE(message, 0xC000u);
    EXPECT_EQ(std::wstring(L"TvixUnitRegisteredName"), MessageName(message, ControlKind::None));
}

TEST(MessageNamesTest, EveryStandardMessageHasItsGroup) {
    struct GroupCase {
        UINT message;
        MessageGroup group;
    } cases[] = {
        {WM_MOUSEMOVE, MessageGroup::Mouse},
        {WM_LBUTTONDBLCLK, MessageGroup::Mouse},
        {WM_KEYDOWN, MessageGroup::Keyboard},
        {WM_CHAR, MessageGroup::Keyboard},
        {WM_PAINT, MessageGroup::Paint},
        {WM_ERASEBKGND, MessageGroup::Paint},
        {WM_NCHITTEST, MessageGroup::NonClient},
        {WM_NCLBUTTONDOWN, MessageGroup::NonClient},
        {WM_SIZE, MessageGroup::WindowManagement},
        {WM_WINDOWPOSCHANGED, MessageGroup::WindowManagement},
        {WM_SETFOCUS, MessageGroup::FocusActivation},
        {WM_ACTIVATE, MessageGroup::FocusActivation},
        {WM_COMMAND, MessageGroup::Notifications},
        {WM_NOTIFY, MessageGroup::Notifications},
        {WM_SETTEXT, MessageGroup::Other},
        {WM_USER + 1, MessageGroup::Other},
    };
    for (const GroupCase& c : cases)
        EXPECT_EQ((int)c.group, (int)GroupOf(c.message)) << std::hex << c.message;
}

TEST(ParameterTextTest, TheCommonMessagesAreDecodedFromTheirTwoWordsAlone) {
    struct DecodeCase {
        UINT message;
        unsigned long long wParam, lParam;
        const wchar_t* text;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(40, 50),
         L"x=40 y=50 keys=MK_LBUTTON|MK_SHIFT"},
        {WM_MOUSEMOVE, 0, MAKELPARAM(-3, 7) & 0xffffffff, L"x=-3 y=7 keys=0"},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)-120), MAKELPARAM(100, 200),
         L"delta=-120 keys=MK_CONTROL screen x=100 y=200"},
        {WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(5, 6), L"hit=2 screen x=5 y=6"},
        {WM_KEYDOWN, 'Q', 0x00100001, L"vk=0x51 repeat=1 scan=0x10"},
        {WM_KEYUP, 'Q', 0xC0100001, L"vk=0x51 repeat=1 scan=0x10 was-down released"},
        {WM_CHAR, 'q', 0x00100001, L"char=0x0071 'q' repeat=1 scan=0x10"},
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), L"SIZE_MAXIMIZED 640x480"},
        {WM_SHOWWINDOW, TRUE, 0, L"shown by ShowWindow"},
        {WM_SYSCOMMAND, SC_MINIMIZE, 0, L"SC_MINIMIZE"},
        {WM_COMMAND, MAKEWPARAM(1001, BN_CLICKED), 0x1234, L"code=0 id=1001 control=0x00001234"},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 42), 0, L"SB_THUMBTRACK pos=42 bar=0x00000000"},
        {WM_SETTEXT, 0, 0x1122334455667788ull, L"text at 0x1122334455667788"},
        {WM_ACTIVATE, WA_CLICKACTIVE, 0x20, L"WA_CLICKACTIVE other=0x00000020"},
        {WM_USER + 1, 1, 2, L""},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(std::wstring(c.text), ParameterText(c.message, c.wParam, c.lParam))
            << std::hex << c.message;
}

TEST(LogLinesTest, KeepsTheNewestUpToItsLimitAndFiltersWhatItKeeps) {
    LogLines lines(5);
    for (unsigned int i = 0; i < 8; ++i)
        lines.Add(LogLine{LineKind::Sent, ControlKind::None, i % 2 ? (UINT)WM_PAINT : (UINT)WM_USER,
                          (long long)i, 0, i, 0, 0});
    ASSERT_EQ(5u, lines.Kept());
    ASSERT_EQ(5u, lines.Shown());
    EXPECT_EQ(3ull, lines.ShownLine(0).wParam) << "the oldest three went";
    EXPECT_EQ(7ull, lines.ShownLine(4).wParam);
    LineFilter noPaint;
    noPaint.groupShown[(int)MessageGroup::Paint] = false;
    lines.SetFilter(noPaint);
    ASSERT_EQ(2u, lines.Shown());
    EXPECT_EQ(4ull, lines.ShownLine(0).wParam);
    lines.Add(LogLine{LineKind::Sent, ControlKind::None, WM_USER, 8, 0, 8, 0, 0});
    lines.Add(LogLine{LineKind::Lost, ControlKind::None, 0, 9, 0, 12, 0, 0});
    // The two oldest went for them.
    EXPECT_EQ(3u, lines.Shown()) << "a lost line always shows";
    EXPECT_EQ(6ull, lines.ShownLine(0).wParam);
    EXPECT_EQ(8ull, lines.ShownLine(1).wParam);
    EXPECT_EQ(LineKind::Lost, lines.ShownLine(2).kind);
    LineFilter hideUser;
    hideUser.hiddenMessages.insert(WM_USER);
    lines.SetFilter(hideUser);
    EXPECT_EQ(3u, lines.Shown());
    lines.Clear();
    EXPECT_EQ(0u, lines.Shown());
}

} // namespace
