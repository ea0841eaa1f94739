// The copy commands, their context menu and system-menu item, and the boxes when the clipboard
// will not take the text.
#include "Copying.h"
#include "FieldValues.h"
#include "ReportTexts.h"
#include "TargetReport.h"
#include "pages/InfoPages.h"
#include "pages/ShownFields.h"
#include "res/resource.h"
#include "win32/Clipboard.h"
#include "win32/Handles.h"
#include <commctrl.h>
#include <string>

namespace {

HWND mainDialog;
const TrackingState* tracking;
const Settings* settings;
bool systemItemAdded;

// The edits' own subclass, identified in its chain by this number.
constexpr UINT_PTR routedMenuId = 25;

DWORD Language() {
    return settings ? settings->language : 0;
}

ReportPages Pages() {
    const InfoPageHandles& p = InfoPages();
    return ReportPages{p.tab, p.interfacePage, p.insidePage, p.classPage};
}

bool OnPages(HWND window) {
    const InfoPageHandles& p = InfoPages();
    for (HWND page : {p.interfacePage, p.insidePage, p.classPage})
        if (page && window && (window == page || IsChild(page, window))) return true;
    return false;
}

// The field a window stands for: the field itself, or the edit an up-down control drives.
HWND FieldFor(HWND window) {
    if (!OnPages(window)) return 0;
    if (IsValueField(window)) return window;
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    if (lstrcmpiW(name, UPDOWN_CLASSW) != 0) return 0;
    HWND buddy = (HWND)SendMessageW(window, UDM_GETBUDDY, 0, 0);
    return IsValueField(buddy) ? buddy : 0;
}

// Puts the text on the clipboard; when it cannot, says so and offers to try again.
void Copy(const std::wstring& text) {
    for (;;) {
        ClipboardResult result = PutClipboardText(mainDialog, text);
        if (result == ClipboardResult::Copied) return;
        DWORD language = Language();
        const wchar_t* caption = Word(ReportWord::BoxCaption, language);
        if (result == ClipboardResult::Failed) {
            MessageBoxW(mainDialog, Word(ReportWord::ClipboardFailed, language), caption,
                        MB_OK | MB_ICONERROR);
            return;
        }
        if (MessageBoxW(mainDialog, Word(ReportWord::ClipboardBusy, language), caption,
                        MB_RETRYCANCEL | MB_ICONWARNING) != IDRETRY)
            return;
    }
}

void CopyValueOf(HWND field) {
    if (!field) {
        MessageBeep(MB_OK);
        return;
    }
    Copy(ValueToCopy(field, Language()));
}

// The edits show a menu of their own; the pages' fields all show the main dialog's instead.
LRESULT CALLBACK RouteMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    if (message == WM_CONTEXTMENU) return SendMessageW(mainDialog, WM_CONTEXTMENU, wParam, lParam);
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, RouteMenuProc, routedMenuId);
    return DefSubclassProc(window, message, wParam, lParam);
}

BOOL CALLBACK RouteEditMenu(HWND window, LPARAM) {
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    if (lstrcmpiW(name, L"Edit") == 0) SetWindowSubclass(window, RouteMenuProc, routedMenuId, 0);
    return TRUE;
}

// Where a menu asked for from the keyboard opens: below the top-left corner of the window.
POINT MenuPoint(HWND clicked, LPARAM at) {
    POINT point = {(short)LOWORD(at), (short)HIWORD(at)};
    if (at != (LPARAM)-1) return point;
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(clicked, &rect);
    return POINT{rect.left + 4, rect.top + (rect.bottom - rect.top) / 2};
}

void AddItem(HMENU menu, UINT id, ReportWord word, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), id, Word(word, Language()));
}

enum MenuCommand : UINT { menuCopy = 1, menuPaste, menuSelectAll, menuCopyAll };

} // namespace

void StartCopying(HWND dialog, const TrackingState& tracked, const Settings& inForce) {
    mainDialog = dialog;
    tracking = &tracked;
    settings = &inForce;
    const InfoPageHandles& p = InfoPages();
    for (HWND page : {p.interfacePage, p.insidePage, p.classPage})
        EnumChildWindows(page, RouteEditMenu, 0);
    HMENU system = GetSystemMenu(dialog, FALSE);
    systemItemAdded = system && AppendMenuW(system, MF_SEPARATOR, 0, 0) &&
                      AppendMenuW(system, MF_STRING, IDM_COPY_ALL,
                                  Word(ReportWord::CopyAll, Language()));
}

void LabelCopying(DWORD language) {
    if (!systemItemAdded) return;
    ModifyMenuW(GetSystemMenu(mainDialog, FALSE), IDM_COPY_ALL, MF_BYCOMMAND | MF_STRING,
                IDM_COPY_ALL, Word(ReportWord::CopyAll, language));
}

void CopyFocusedValue() {
    CopyValueOf(FieldFor(GetFocus()));
}

void CopyReport() {
    if (!mainDialog) return;
    BringPagesUpToDate();
    Copy(TargetReport(Pages(), tracking ? tracking->target : 0, Language()));
}

bool ShowCopyMenu(HWND clicked, LPARAM at) {
    if (!OnPages(clicked) && clicked != InfoPages().tab) return false;
    HWND field = FieldFor(clicked);
    bool edit = IsEditField(field);
    bool editable = edit && !(GetWindowLongW(field, GWL_STYLE) & ES_READONLY);
    MenuHandle menu(CreatePopupMenu());
    if (!menu) return true;
    AddItem(menu.get(), menuCopy, ReportWord::Copy, field != 0);
    if (editable)
        AddItem(menu.get(), menuPaste, ReportWord::Paste,
                IsClipboardFormatAvailable(CF_UNICODETEXT) != 0);
    if (edit) AddItem(menu.get(), menuSelectAll, ReportWord::SelectAll, true);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, 0);
    AddItem(menu.get(), menuCopyAll, ReportWord::CopyAll, true);
    POINT point = MenuPoint(clicked, at);
    UINT picked = (UINT)TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                       point.x, point.y, 0, mainDialog, 0);
    menu = MenuHandle();
    switch (picked) {
    case menuCopy: CopyValueOf(field); break;
    case menuPaste: SendMessageW(field, WM_PASTE, 0, 0); break;
    case menuSelectAll: SendMessageW(field, EM_SETSEL, 0, -1); break;
    case menuCopyAll: CopyReport(); break;
    }
    return true;
}
