// Fills every field of the three pages from the target, in a fixed order.
#include "InfoPages.h"
#include "SubclassQuery.h"
#include "app/SpyState.h"
#include "app/TargetCalls.h"
#include "app/Win32Handles.h"
#include "res/resource.h"
#include <cstring>

namespace {

// Rewriting an edit (layout, notifications, repaint) costs more than all the target's queries
// together, and a refresh mostly finds the values already shown: a field is rewritten only when
// its text changes. What was written is remembered here; a field the user edits is forgotten.
struct ShownText {
    int field;
    HWND page = 0; // the page it was written on; none while unknown
    char text[128] = "";
};

ShownText shownTexts[] = {
    {IDC_WINDOW_TEXT},
    {IDC_WIDTH},
    {IDC_HEIGHT},
    {IDC_POS_X},
    {IDC_POS_Y},
    {IDC_CLIENT_WIDTH},
    {IDC_CLIENT_HEIGHT},
    {IDC_STYLE_WORD},
    {IDC_EXSTYLE_WORD},
    {IDC_HANDLE},
    {IDC_WNDPROC},
    {IDC_THREAD_ID},
    {IDC_PROCESS_ID},
    {IDC_USERDATA},
    {IDC_EXTRA_WORD},
    {IDC_EXTRA_SIZE},
    {IDC_COLOR},
    {IDC_CLASS_NAME},
    {IDC_CLASS_EXTRA_WORD},
    {IDC_CLASS_EXTRA_SIZE},
    {IDC_CLASS_STYLE_WORD},
};

ShownText* FindShown(int field) {
    for (ShownText& shown : shownTexts)
        if (shown.field == field) return &shown;
    return 0;
}

// True when the field was rewritten; a single-line edit then raises EN_CHANGE.
bool ShowText(HWND page, int field, const char* text) {
    ShownText* shown = FindShown(field);
    if (shown && shown->page == page && std::strcmp(shown->text, text) == 0) return false;
    SetDlgItemTextA(page, field, text);
    if (shown) {
        lstrcpynA(shown->text, text, sizeof shown->text);
        shown->page = page;
    }
    return true;
}

// Handles, procedures, identifiers, user data, extra words and style words take the notation.
void ShowNumber(HWND page, int field, DWORD value) {
    char text[128];
    wsprintfA(text, spyState.numberFormat, value);
    ShowText(page, field, text);
}

// Sizes unsigned, coordinates signed, always decimal (as SetDlgItemInt writes them).
bool ShowDecimal(HWND page, int field, DWORD value, bool isSigned) {
    char text[16];
    wsprintfA(text, isSigned ? "%d" : "%u", value);
    return ShowText(page, field, text);
}

// The width, height, X and Y fields write into the target when their text changes; one found
// already showing the value sets off the same write-back, as rewriting it would have.
void ShowWrittenBack(HWND page, int field, DWORD value, bool isSigned) {
    if (!ShowDecimal(page, field, value, isSigned)) WriteBackField(page, field);
}

// False when the target did not answer in time; it then shows no text.
bool ShowTargetText(HWND page, HWND target) {
    char text[128] = "";
    bool answered = SendToTarget(target, WM_GETTEXT, sizeof text, (LPARAM)text);
    if (!answered) text[0] = 0;
    text[sizeof text - 1] = 0;
    ShowText(page, IDC_WINDOW_TEXT, text);
    return answered;
}

void ShowColourUnderCursor(HWND page, HWND target, const RECT& window) {
    WindowDC dc(target);
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    COLORREF colour = GetPixel(dc.get(), cursor.x - window.left, cursor.y - window.top);
    char text[128];
    wsprintfA(text, "R: %d; G: %d; B: %d;", GetRValue(colour), GetGValue(colour),
              GetBValue(colour));
    ShowText(page, IDC_COLOR, text);
}

void RefreshInterfacePage(HWND page, const WINDOWINFO& info) {
    const RECT& w = info.rcWindow;
    const RECT& c = info.rcClient;
    ShowWrittenBack(page, IDC_WIDTH, (DWORD)(w.right - w.left), false);
    ShowWrittenBack(page, IDC_HEIGHT, (DWORD)(w.bottom - w.top), false);
    ShowWrittenBack(page, IDC_POS_X, (DWORD)w.left, true);
    ShowWrittenBack(page, IDC_POS_Y, (DWORD)w.top, true);
    ShowDecimal(page, IDC_CLIENT_WIDTH, (DWORD)(c.right - c.left), false);
    ShowDecimal(page, IDC_CLIENT_HEIGHT, (DWORD)(c.bottom - c.top), false);
    ShowNumber(page, IDC_STYLE_WORD, info.dwStyle);
    UpdateStyleWord(GetDlgItem(page, IDC_STYLE_LIST), WindowStyleTable, windowStyleCount,
                    info.dwStyle);
    ShowNumber(page, IDC_EXSTYLE_WORD, info.dwExStyle);
    UpdateStyleWord(GetDlgItem(page, IDC_EXSTYLE_LIST), ExStyleTable, exStyleCount, info.dwExStyle);
}

void RefreshInsidePage(HWND page, HWND target, const WINDOWINFO& info, bool targetAnswers) {
    ShowNumber(page, IDC_HANDLE, (DWORD)(DWORD_PTR)target);
    ShowNumber(page, IDC_WNDPROC, (DWORD)GetWindowLongA(target, GWL_WNDPROC));
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(target, &process);
    ShowNumber(page, IDC_THREAD_ID, thread);
    ShowNumber(page, IDC_PROCESS_ID, process);
    ShowNumber(page, IDC_USERDATA, (DWORD)GetWindowLongA(target, GWL_USERDATA));
    ShowNumber(page, IDC_EXTRA_WORD, (DWORD)GetWindowLongA(target, 0));
    ShowDecimal(page, IDC_EXTRA_SIZE, GetClassLongA(target, GCL_CBWNDEXTRA), false);
    ShowColourUnderCursor(page, target, info.rcWindow);
    QuerySubclassed(targetAnswers);
}

void RefreshClassPage(HWND page, HWND target) {
    char name[128] = "";
    GetClassNameA(target, name, sizeof name);
    ShowText(page, IDC_CLASS_NAME, name);
    ShowNumber(page, IDC_CLASS_EXTRA_WORD, GetClassLongA(target, 0));
    ShowDecimal(page, IDC_CLASS_EXTRA_SIZE, GetClassLongA(target, GCL_CBCLSEXTRA), false);
    DWORD classStyle = GetClassLongA(target, GCL_STYLE);
    ShowNumber(page, IDC_CLASS_STYLE_WORD, classStyle);
    UpdateStyleWord(GetDlgItem(page, IDC_CLASS_STYLE_LIST), ClassStyleTable, classStyleCount,
                    classStyle);
}

} // namespace

void ForgetShownText(int field) {
    if (ShownText* shown = FindShown(field)) shown->page = 0;
}

void RefreshWindowInfo() {
    SpyState& s = spyState;
    HWND target = s.hTarget;
    bool targetAnswers = ShowTargetText(s.hPageInterface, target);
    // A target that is no longer a window shows zeros.
    WINDOWINFO info = {};
    info.cbSize = sizeof info;
    if (!GetWindowInfo(target, &info)) {
        info = WINDOWINFO{};
        info.cbSize = sizeof info;
    }
    RefreshInterfacePage(s.hPageInterface, info);
    RefreshInsidePage(s.hPageInside, target, info, targetAnswers);
    RefreshClassPage(s.hPageClass, target);
}
