// Fills every field of the three pages from the target, in a fixed order.
#include "InfoPages.h"
#include "SubclassQuery.h"
#include "app/SpyState.h"
#include "app/TargetCalls.h"
#include "app/Win32Handles.h"
#include "res/resource.h"

namespace {

// Handles, procedures, identifiers, user data, extra words and style words take the notation.
void ShowNumber(HWND page, int field, DWORD value) {
    char text[128];
    wsprintfA(text, spyState.numberFormat, value);
    SetDlgItemTextA(page, field, text);
}

void ShowTargetText(HWND page, HWND target) {
    char text[128] = "";
    // A target that does not answer in time shows no text.
    if (!SendToTarget(target, WM_GETTEXT, sizeof text, (LPARAM)text)) text[0] = 0;
    text[sizeof text - 1] = 0;
    SetDlgItemTextA(page, IDC_WINDOW_TEXT, text);
}

void ShowColourUnderCursor(HWND page, HWND target, const RECT& window) {
    WindowDC dc(target);
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    COLORREF colour = GetPixel(dc.get(), cursor.x - window.left, cursor.y - window.top);
    char text[128];
    wsprintfA(text, "R: %d; G: %d; B: %d;", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    SetDlgItemTextA(page, IDC_COLOR, text);
}

void RefreshInterfacePage(HWND page, const WINDOWINFO& info) {
    const RECT& w = info.rcWindow;
    const RECT& c = info.rcClient;
    SetDlgItemInt(page, IDC_WIDTH, (UINT)(w.right - w.left), FALSE);
    SetDlgItemInt(page, IDC_HEIGHT, (UINT)(w.bottom - w.top), FALSE);
    SetDlgItemInt(page, IDC_POS_X, (UINT)w.left, TRUE);
    SetDlgItemInt(page, IDC_POS_Y, (UINT)w.top, TRUE);
    SetDlgItemInt(page, IDC_CLIENT_WIDTH, (UINT)(c.right - c.left), FALSE);
    SetDlgItemInt(page, IDC_CLIENT_HEIGHT, (UINT)(c.bottom - c.top), FALSE);
    ShowNumber(page, IDC_STYLE_WORD, info.dwStyle);
    ShowStyleWord(GetDlgItem(page, IDC_STYLE_LIST), WindowStyleTable, windowStyleCount, info.dwStyle);
    ShowNumber(page, IDC_EXSTYLE_WORD, info.dwExStyle);
    ShowStyleWord(GetDlgItem(page, IDC_EXSTYLE_LIST), ExStyleTable, exStyleCount, info.dwExStyle);
}

void RefreshInsidePage(HWND page, HWND target, const WINDOWINFO& info) {
    ShowNumber(page, IDC_HANDLE, (DWORD)(DWORD_PTR)target);
    ShowNumber(page, IDC_WNDPROC, (DWORD)GetWindowLongA(target, GWL_WNDPROC));
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(target, &process);
    ShowNumber(page, IDC_THREAD_ID, thread);
    ShowNumber(page, IDC_PROCESS_ID, process);
    ShowNumber(page, IDC_USERDATA, (DWORD)GetWindowLongA(target, GWL_USERDATA));
    ShowNumber(page, IDC_EXTRA_WORD, (DWORD)GetWindowLongA(target, 0));
    SetDlgItemInt(page, IDC_EXTRA_SIZE, GetClassLongA(target, GCL_CBWNDEXTRA), FALSE);
    ShowColourUnderCursor(page, target, info.rcWindow);
    QuerySubclassed();
}

void RefreshClassPage(HWND page, HWND target) {
    char name[128] = "";
    GetClassNameA(target, name, sizeof name);
    SetDlgItemTextA(page, IDC_CLASS_NAME, name);
    ShowNumber(page, IDC_CLASS_EXTRA_WORD, GetClassLongA(target, 0));
    SetDlgItemInt(page, IDC_CLASS_EXTRA_SIZE, GetClassLongA(target, GCL_CBCLSEXTRA), FALSE);
    DWORD classStyle = GetClassLongA(target, GCL_STYLE);
    ShowNumber(page, IDC_CLASS_STYLE_WORD, classStyle);
    ShowStyleWord(GetDlgItem(page, IDC_CLASS_STYLE_LIST), ClassStyleTable, classStyleCount, classStyle);
}

} // namespace

void RefreshWindowInfo() {
    SpyState& s = spyState;
    HWND target = s.hTarget;
    ShowTargetText(s.hPageInterface, target);
    // A target that is no longer a window shows zeros.
    WINDOWINFO info = {};
    info.cbSize = sizeof info;
    if (!GetWindowInfo(target, &info)) {
        info = WINDOWINFO{};
        info.cbSize = sizeof info;
    }
    RefreshInterfacePage(s.hPageInterface, info);
    RefreshInsidePage(s.hPageInside, target, info);
    RefreshClassPage(s.hPageClass, target);
}
