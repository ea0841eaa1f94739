// The pages' tooltip: one tool per edit field, its text set only while the field cuts it.
#include "FieldTips.h"
#include "win32/Handles.h"
#include <commctrl.h>
#include <vector>

namespace {

HWND tips;

// A field with a tool, and what makes most texts cheap to judge: no text of n characters is
// wider than n of the font's widest.
struct TipField {
    HWND field;
    int room;    // the width its text has, in pixels
    int widest;  // the font's widest character
    bool tipped; // its tip has a text now
};
std::vector<TipField> fields;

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

// Measures in the field's own font: the width of the text, or of its widest character.
struct FieldFont {
    explicit FieldFont(HWND field)
        : dc(TakeWindowDc(field)),
          old(SelectObject(dc.get(), (HGDIOBJ)SendMessageW(field, WM_GETFONT, 0, 0))) {}
    ~FieldFont() { SelectObject(dc.get(), old); }
    int Width(const wchar_t* text) const {
        SIZE size = {};
        GetTextExtentPoint32W(dc.get(), text, lstrlenW(text), &size);
        return size.cx;
    }
    int Widest() const {
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc.get(), &metrics);
        return metrics.tmMaxCharWidth;
    }
    WindowDc dc;
    HGDIOBJ old;
};

TipField Measured(HWND field) {
    RECT room = {};
    SendMessageW(field, EM_GETRECT, 0, (LPARAM)&room);
    return TipField{field, room.right - room.left, FieldFont(field).Widest(), false};
}

bool Cuts(const TipField& tip, const wchar_t* text) {
    if (lstrlenW(text) * tip.widest <= tip.room) return false;
    return FieldFont(tip.field).Width(text) > tip.room;
}

} // namespace

void AttachFieldTips(HWND mainDlg, const HWND* pages, int pageCount) {
    if (tips) DestroyWindow(tips);
    fields.clear();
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
            fields.push_back(Measured(c));
        }
    }
}

void UpdateFieldTip(HWND field, const wchar_t* text) {
    if (!tips) return;
    for (TipField& tip : fields) {
        if (tip.field != field) continue;
        bool cut = Cuts(tip, text);
        // A tip that has no text and gets none is left alone: most fields never need one.
        if (!cut && !tip.tipped) return;
        TTTOOLINFOW tool = ToolOf(field);
        tool.lpszText = const_cast<wchar_t*>(cut ? text : L"");
        SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, (LPARAM)&tool);
        tip.tipped = cut;
        return;
    }
}

HWND FieldTipsWindow() {
    return tips;
}
