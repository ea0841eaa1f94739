// The Interface page: its up-down controls, and the fields that write straight into the target.
#include "PageContext.h"
#include "PageProcedures.h"
#include "ShownFields.h"
#include "StyleLists.h"
#include "core/SelectionFrame.h"
#include "res/resource.h"
#include "win32/BoundedCalls.h"
#include <commctrl.h>

namespace {

struct UpDownBinding {
    int upDown;
    int buddy;
    int low;
    int high;
};

const UpDownBinding upDownBindings[] = {
    {IDC_WIDTH_UPDOWN, IDC_WIDTH, 0, 0x7fffffff},
    {IDC_HEIGHT_UPDOWN, IDC_HEIGHT, 0, 0x7fffffff},
    {IDC_X_UPDOWN, IDC_POS_X, (int)0x80000000, 0x7fffffff},
    {IDC_Y_UPDOWN, IDC_POS_Y, (int)0x80000000, 0x7fffffff},
};

void OnInitInterfacePage(HWND page) {
    for (const UpDownBinding& b : upDownBindings) {
        SendDlgItemMessageA(page, b.upDown, UDM_SETBUDDY, (WPARAM)GetDlgItem(page, b.buddy), 0);
        SendDlgItemMessageA(page, b.upDown, UDM_SETRANGE32, (WPARAM)b.low, (LPARAM)b.high);
    }
    FillStyleList(GetDlgItem(page, IDC_STYLE_LIST), WindowStyleTable, windowStyleCount);
    FillStyleList(GetDlgItem(page, IDC_EXSTYLE_LIST), ExStyleTable, exStyleCount);
}

RECT TargetWindowRect() {
    WINDOWINFO info = {};
    info.cbSize = sizeof info;
    GetWindowInfo(Tracked().target, &info);
    return info.rcWindow;
}

void WriteWindowText(HWND page) {
    if (ShowsReason(IDC_WINDOW_TEXT)) return;
    const int capacity = 1024;
    wchar_t text[capacity];
    GetDlgItemTextW(page, IDC_WINDOW_TEXT, text, capacity);
    EndAtWholeCharacter(text, capacity);
    SendToTarget(Tracked().target, WM_SETTEXT, 0, (LPARAM)text);
}

void WriteStyleSelection(HWND page, int list) {
    if (ShowsReason(list)) return;
    bool extended = list == IDC_EXSTYLE_LIST;
    int positions[windowStyleCount];
    int most = extended ? exStyleCount : windowStyleCount;
    LRESULT count = SendDlgItemMessageA(page, list, LB_GETSELITEMS, most, (LPARAM)positions);
    if (count < 0) count = 0;
    HWND target = Tracked().target;
    ApplyStyleSelection(target, extended ? GWL_EXSTYLE : GWL_STYLE, positions, (unsigned)count);
    RedrawWindow(GetParent(target), 0, 0, frameRedrawFlags);
    // The frame goes on after the target's repaint, which would wipe it; a target too slow to
    // repaint in time is framed all the same, whatever the frame setting.
    RedrawTargetNow(target, frameRedrawFlags | RDW_UPDATENOW | RDW_ERASENOW);
    DrawSelectionFrame(target);
}

void OnInterfaceCommand(HWND page, int control, int code) {
    if (code == EN_CHANGE) {
        // The refresh makes its write-backs itself, whatever the edits' styles raise.
        if (PagesAreShowing()) return;
        ForgetShown(control);
        switch (control) {
        case IDC_WINDOW_TEXT: WriteWindowText(page); break;
        case IDC_WIDTH:
        case IDC_HEIGHT: WriteSizeBack(page, control); break;
        case IDC_POS_X:
        case IDC_POS_Y: WritePositionBack(page, control); break;
        }
    } else if (code == LBN_SELCHANGE &&
               (control == IDC_STYLE_LIST || control == IDC_EXSTYLE_LIST)) {
        ForgetShown(control);
        WriteStyleSelection(page, control);
    }
}

} // namespace

// Width and height: a text that is not a number is 0, and the window takes it at once; a reason
// is never a number.
void WriteSizeBack(HWND page, int field) {
    if (ShowsReason(field)) return;
    RECT r = TargetWindowRect();
    int number = (int)GetDlgItemInt(page, field, 0, FALSE);
    int width = field == IDC_WIDTH ? number : r.right - r.left;
    int height = field == IDC_HEIGHT ? number : r.bottom - r.top;
    PositionTargetWindow(Tracked().target, 0, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// X and Y are screen coordinates; only a child window is placed in its parent's client area.
// (An owned pop-up's GetParent is its owner: converting would shift it by the owner's offset.)
void WritePositionBack(HWND page, int field) {
    if (Tracked().spying != 0 || ShowsReason(field)) return;
    RECT r = TargetWindowRect();
    BOOL converted = FALSE;
    int number = (int)GetDlgItemInt(page, field, &converted, TRUE);
    if (!converted) return;
    POINT at = {r.left, r.top};
    if (field == IDC_POS_X)
        at.x = number;
    else
        at.y = number;
    HWND target = Tracked().target;
    if (GetWindowLongA(target, GWL_STYLE) & WS_CHILD)
        ScreenToClient(GetAncestor(target, GA_PARENT), &at);
    PositionTargetWindow(target, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK InterfacePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitInterfacePage(page); break;
    case WM_COMMAND:
        if (lParam) OnInterfaceCommand(page, LOWORD(wParam), HIWORD(wParam));
        break;
    }
    return 0;
}
