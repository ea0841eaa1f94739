// The pages' tooltip: one tool per edit field, its text set only while the field cuts it.
#include "FieldTips.h"
#include "win32/Handles.h"
#include <commctrl.h>

namespace {

HWND tips;

bool IsEdit(HWND window) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Edit") == 0;
}

TTTOOLINFOW ToolOf(HWND field) {
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(field);
    tool.uId = (UINT_PTR)field;
    return tool;
}

// Whether the text is wider than the field's room for it, in the field's own font.
bool Cuts(HWND field, const wchar_t* text) {
    RECT room = {};
    SendMessageW(field, EM_GETRECT, 0, (LPARAM)&room);
    WindowDc dc = TakeWindowDc(field);
    HGDIOBJ old = SelectObject(dc.get(), (HGDIOBJ)SendMessageW(field, WM_GETFONT, 0, 0));
    SIZE size = {};
    GetTextExtentPoint32W(dc.get(), text, lstrlenW(text), &size);
    SelectObject(dc.get(), old);
    return size.cx > room.right - room.left;
}

} // namespace

void AttachFieldTips(HWND mainDlg, const HWND* pages, int pageCount) {
    if (tips) DestroyWindow(tips);
    // Owned by no window: under Wine a main dialog that owns a pop-up before it is made topmost
    // does not become topmost. Topmost itself, the tip shows over the topmost main dialog.
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, 0,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | TTS_NOANIMATE | TTS_NOFADE,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 0, 0);
    if (!tips) return;
    // Long texts wrap at the width of the main dialog.
    RECT dialog = {};
    GetClientRect(mainDlg, &dialog);
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, dialog.right);
    for (int i = 0; i < pageCount; ++i) {
        for (HWND c = GetWindow(pages[i], GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsEdit(c)) continue;
            TTTOOLINFOW tool = ToolOf(c);
            tool.lpszText = const_cast<wchar_t*>(L"");
            SendMessageW(tips, TTM_ADDTOOLW, 0, (LPARAM)&tool);
        }
    }
}

void UpdateFieldTip(HWND field, const wchar_t* text) {
    if (!tips) return;
    TTTOOLINFOW tool = ToolOf(field);
    tool.lpszText = const_cast<wchar_t*>(Cuts(field, text) ? text : L"");
    SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, (LPARAM)&tool);
}

HWND FieldTipsWindow() {
    return tips;
}
