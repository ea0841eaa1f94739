// The latched buttons: a push button that stays pushed in while its flag is 1.
#include "Panel.h"
#include "PanelActions.h"
#include "res/resource.h"

namespace {

struct LatchedButton {
    HWND button;
    LONG flag;
    void (*act)(LONG flag); // what a flip does
};

void ResizeForPanelFlag(LONG shown) {
    ResizeForPanel((DWORD)shown);
}

// The Panel button's flag is whether the strip is shown.
LatchedButton latches[] = {
    {0, 1, ResizeForPanelFlag},
    {0, 0, ApplyTopmostLatch},
    {0, 0, ApplyEnableLatch},
    {0, 0, ApplyVisibleLatch},
};
LatchedButton& panelLatch = latches[0];
LatchedButton& topmostLatch = latches[1];
LatchedButton& enableLatch = latches[2];
LatchedButton& visibleLatch = latches[3];

// The Button class's procedure, which all four hand their other messages to.
WNDPROC buttonProc;

LatchedButton* LatchOf(HWND button) {
    if (!button) return 0;
    for (LatchedButton& latch : latches)
        if (latch.button == button) return &latch;
    return 0;
}

void SetLook(HWND button, LONG look) {
    SendMessageA(button, BM_SETSTATE, look, 0);
}

// A button repaints whenever its state is set: a look it shows already is left alone.
void ShowLook(HWND button, LONG look) {
    bool pushed = (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    if (pushed != (look != 0)) SetLook(button, look);
}

bool CursorIsOver(HWND button) {
    POINT cursor;
    GetCursorPos(&cursor);
    return WindowFromPoint(cursor) == button;
}

LRESULT HandOn(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(buttonProc, button, message, wParam, lParam);
}

// Held down, the button is pushed in over it and released off it. Not held, it shows its flag:
// a move handled late may find the cursor gone on, and the look must not drop a flag that is on.
LRESULT OnMouseMove(LatchedButton& latch, WPARAM wParam, LPARAM lParam) {
    HWND button = latch.button;
    bool held = GetCapture() == button;
    if (!CursorIsOver(button))
        SetLook(button, held ? 0 : latch.flag);
    else
        SetLook(button, held && latch.flag == 0 ? 1 : latch.flag);
    return HandOn(button, WM_MOUSEMOVE, wParam, lParam);
}

void OnButtonDown(LatchedButton& latch) {
    SetFocus(latch.button);
    if (latch.flag == 0) SetLook(latch.button, 1);
    SetCapture(latch.button);
}

void OnButtonUp(LatchedButton& latch) {
    if (CursorIsOver(latch.button)) {
        latch.flag ^= 1;
        latch.act(latch.flag);
    }
    SetLook(latch.button, latch.flag);
    ReleaseCapture();
}

void OnSpaceUp(LatchedButton& latch) {
    latch.flag ^= 1;
    SetLook(latch.button, latch.flag);
    latch.act(latch.flag);
}

// A command flips and acts only when the button has the focus; otherwise it only shows the flag.
void OnLatchedCommand(int control) {
    LatchedButton* latch = LatchOf(GetDlgItem(PanelDialog(), control));
    if (!latch) return;
    if (GetFocus() != latch->button) {
        SetLook(latch->button, latch->flag);
        return;
    }
    latch->flag ^= 1;
    SetLook(latch->button, latch->flag);
    latch->act(latch->flag);
}

HWND TakeOver(HWND mainDlg, int id) {
    HWND button = GetDlgItem(mainDlg, id);
    // The wide form keeps the button a Unicode window: an ANSI procedure would have its label
    // pass through the system's code page.
    SetWindowLongW(button, GWL_WNDPROC, (LONG)(LONG_PTR)PanelButtonProc);
    return button;
}

} // namespace

void TakeOverPanelButtons(HWND mainDlg, const TrackingState& tracking, DWORD panelShown) {
    SetPanelContext(mainDlg, tracking);
    panelLatch.flag = (LONG)panelShown;
    HWND panel = GetDlgItem(mainDlg, IDC_PANEL);
    // The Panel button's procedure serves all four: they are all of the Button class.
    buttonProc = (WNDPROC)(LONG_PTR)GetWindowLongW(panel, GWL_WNDPROC);
    panelLatch.button = TakeOver(mainDlg, IDC_PANEL);
    topmostLatch.button = TakeOver(mainDlg, IDC_TOPMOST);
    enableLatch.button = TakeOver(mainDlg, IDC_ENABLE);
    visibleLatch.button = TakeOver(mainDlg, IDC_VISIBLE);
    SetLook(panelLatch.button, panelLatch.flag);
}

DWORD PanelShown() {
    return (DWORD)panelLatch.flag;
}

void ShowTargetLatches(HWND target) {
    topmostLatch.flag = (GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0;
    ShowLook(topmostLatch.button, topmostLatch.flag);
    visibleLatch.flag = IsWindowVisible(target) ? 1 : 0;
    ShowLook(visibleLatch.button, visibleLatch.flag);
    enableLatch.flag = IsWindowEnabled(target) ? 1 : 0;
    ShowLook(enableLatch.button, enableLatch.flag);
}

void RefreshPanelButtonLook() {
    if (GetFocus() == panelLatch.button) SetLook(panelLatch.button, panelLatch.flag);
}

void OnPanelCommand(int control) {
    switch (control) {
    case IDC_PANEL:
    case IDC_TOPMOST:
    case IDC_ENABLE:
    case IDC_VISIBLE: OnLatchedCommand(control); break;
    case IDC_MINIMIZE:
    case IDC_MAXIMIZE:
    case IDC_RESTORE:
    case IDC_CLOSE:
    case IDC_CLOSE_MENU: PerformOneShot(control); break;
    }
}

LRESULT CALLBACK PanelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    LatchedButton* latch = LatchOf(button);
    if (!latch) return HandOn(button, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE: return OnMouseMove(*latch, wParam, lParam);
    // The second press of a double click is a press too: handed on, the Button class would take
    // it for its own click and, once the capture goes, draw a button that is on as released.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(*latch); return 1;
    case WM_LBUTTONUP: OnButtonUp(*latch); return 1;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SetLook(button, latch->flag);
        return 1;
    case WM_KEYUP:
        if (wParam == VK_SPACE) OnSpaceUp(*latch);
        return 1;
    default: return HandOn(button, message, wParam, lParam);
    }
}
