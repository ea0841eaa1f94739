// Every label, button and group caption of the main dialog, its pages, the Options dialog and the
// Messages window shows its whole text in both languages, measured in the font the control draws
// with.
#include "messages/MessagesWindow.h"
#include "pages/InfoPages.h"
#include "res/resource.h"
#include "settings/LanguageTables.h"
#include "settings/SettingsStore.h"
#include "tests/support/StandInUserKey.h"
#include "tests/unit/ProgramPages.h"
#include "win32/Handles.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>

using namespace tvixtest;

namespace {

std::wstring TextOf(HWND window) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring ClassNameOf(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

// The space the text needs in the control's font: for a label, the height its words wrap to in
// its width; for a button, the width of its one line.
SIZE Needed(HWND control, UINT format, int width) {
    WindowDc dc(GetDC(control), ReleaseWindowDc{control});
    HGDIOBJ old = SelectObject(dc.get(), (HFONT)SendMessageW(control, WM_GETFONT, 0, 0));
    RECT r = {0, 0, width, 0};
    std::wstring text = TextOf(control);
    DrawTextW(dc.get(), text.c_str(), -1, &r, format | DT_CALCRECT);
    SelectObject(dc.get(), old);
    return {r.right - r.left, r.bottom - r.top};
}

// What a control leaves its text, in pixels: all but the box of a check box or radio button, all
// but the frame's corners of a group box, all but the border of a push button.
int TextWidth(HWND control, LONG style) {
    RECT client;
    GetClientRect(control, &client);
    int width = client.right;
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX: return width - 2 * GetSystemMetrics(SM_CXEDGE) - 8;
    case BS_AUTOCHECKBOX:
    case BS_CHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
    case BS_RADIOBUTTON: return width - GetSystemMetrics(SM_CXMENUCHECK);
    default: return width - 2;
    }
}

struct Cut {
    int id;
    std::wstring text;
};

std::vector<Cut> CutLabels(HWND dialog) {
    std::vector<Cut> cuts;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::wstring text = TextOf(c);
        LONG style = GetWindowLongW(c, GWL_STYLE);
        if (text.empty() || !(style & WS_VISIBLE)) continue;
        RECT client;
        GetClientRect(c, &client);
        bool cut = false;
        if (ClassNameOf(c) == L"Static" && (style & SS_ELLIPSISMASK)) {
            // A line that shortens itself with an ellipsis shows all only on its one line.
            cut = Needed(c, DT_SINGLELINE, client.right).cx > client.right;
        } else if (ClassNameOf(c) == L"Static") {
            cut = Needed(c, DT_WORDBREAK, client.right).cy > client.bottom;
        } else if (ClassNameOf(c) == L"Button") {
            int room = TextWidth(c, style);
            cut = Needed(c, DT_SINGLELINE, room).cx > room;
        }
        if (cut) cuts.push_back({GetDlgCtrlID(c), text});
    }
    return cuts;
}

INT_PTR CALLBACK InertOptionsProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

TEST(LabelFitTest, NoLabelIsCutInEitherLanguage) {
    TrackingState tracking = {};
    HWND mainDlg = CreateProgramPages(tracking);
    ASSERT_TRUE(mainDlg);
    HWND options = CreateDialogParamW(GetModuleHandleW(0), MAKEINTRESOURCEW(IDD_OPTIONS), 0,
                                      InertOptionsProc, 0);
    ASSERT_TRUE(options);
    const InfoPageHandles& pages = InfoPages();
    for (DWORD language : {0u, 1u}) {
        SCOPED_TRACE(language == 1 ? "Russian" : "English");
        ApplyLanguageMain({mainDlg, pages.tab, pages.interfacePage, pages.insidePage,
                           pages.classPage, pages.processPage},
                          language, 1);
        ApplyLanguageOptions(options, language);
        for (HWND dialog : {mainDlg, pages.interfacePage, pages.insidePage, pages.classPage,
                            pages.processPage, options}) {
            for (const Cut& cut : CutLabels(dialog))
                ADD_FAILURE() << "control " << cut.id << " cuts its text (" << cut.text.size()
                              << " characters)";
        }
    }
    DestroyWindow(options);
    DestroyWindow(mainDlg);
}

// Opened on a window of this process, whose log it refuses: the status line then holds its
// longest words too.
TEST(LabelFitTest, NoLabelOfTheMessagesWindowIsCutInEitherLanguage) {
    // Its place is kept in the settings key when it closes: a stand-in's.
    StandInUserKey userKey;
    ASSERT_TRUE(userKey.Redirect("Software\\TvixTests\\LabelFit"));
    RegistryKey settingsKey;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, 0, 0, KEY_WRITE,
                                             0, settingsKey.receive(), 0));
    TrackingState tracking = {};
    HWND mainDlg = CreateProgramPages(tracking);
    ASSERT_TRUE(mainDlg);
    for (DWORD language : {0u, 1u}) {
        SCOPED_TRACE(language == 1 ? "Russian" : "English");
        HWND messages = OpenMessagesWindow(mainDlg, GetModuleHandleW(0), mainDlg, language);
        ASSERT_TRUE(messages);
        for (const Cut& cut : CutLabels(messages))
            ADD_FAILURE() << "control " << cut.id << " cuts its text (" << cut.text.size()
                          << " characters)";
        DestroyWindow(messages);
    }
    DestroyWindow(mainDlg);
}

} // namespace
