// The latched buttons: a push button that stays pushed in while its flag is 1.
#include "Panel.h"
#include "app/SpyState.h"
#include "res/resource.h"

namespace {

LONG* FlagOf(HWND button) {
    SpyState& s = spyState;
    if (button == s.hPanelButton) return (LONG*)&s.panelShown;
    if (button == s.hTopmostButton) return &s.topmostLatched;
    if (button == s.hEnableButton) return &s.enableLatched;
    if (button == s.hVisibleButton) return &s.visibleLatched;
    return 0;
}

void SetLook(HWND button, LONG look) {
    SendMessageA(button, BM_SETSTATE, look, 0);
}

bool CursorIsOver(HWND button) {
    POINT cursor;
    GetCursorPos(&cursor);
    return WindowFromPoint(cursor) == button;
}

LRESULT HandOn(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(spyState.buttonProc, button, message, wParam, lParam);
}

// Held down, the button is pushed in over it and released off it. Not held, it shows its flag:
// a move handled late may find the cursor gone on, and the look must not drop a flag that is on.
LRESULT OnMouseMove(HWND button, LONG& flag, WPARAM wParam, LPARAM lParam) {
    bool held = GetCapture() == button;
    if (!CursorIsOver(button))
        SetLook(button, held ? 0 : flag);
    else
        SetLook(button, held && flag == 0 ? 1 : flag);
    return HandOn(button, WM_MOUSEMOVE, wParam, lParam);
}

void OnButtonDown(HWND button, LONG flag) {
    SetFocus(button);
    if (flag == 0) SetLook(button, 1);
    SetCapture(button);
}

void OnButtonUp(HWND button, LONG& flag) {
    if (CursorIsOver(button)) {
        flag ^= 1;
        PerformPanelToggle(button);
    }
    SetLook(button, flag);
    ReleaseCapture();
}

void OnSpaceUp(HWND button, LONG& flag) {
    flag ^= 1;
    SetLook(button, flag);
    PerformPanelToggle(button);
}

} // namespace

LRESULT CALLBACK PanelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    LONG* flag = FlagOf(button);
    if (!flag) return HandOn(button, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE: return OnMouseMove(button, *flag, wParam, lParam);
    // The second press of a double click is a press too: handed on, the Button class would take
    // it for its own click and, once the capture goes, draw a button that is on as released.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnButtonDown(button, *flag); return 1;
    case WM_LBUTTONUP: OnButtonUp(button, *flag); return 1;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SetLook(button, *flag);
        return 1;
    case WM_KEYUP:
        if (wParam == VK_SPACE) OnSpaceUp(button, *flag);
        return 1;
    default: return HandOn(button, message, wParam, lParam);
    }
}

void OnLatchedCommand(int control) {
    HWND button = GetDlgItem(spyState.hMainDlg, control);
    LONG* flag = FlagOf(button);
    if (!flag) return;
    if (GetFocus() != button) {
        SetLook(button, *flag);
        return;
    }
    *flag ^= 1;
    SetLook(button, *flag);
    PerformPanelToggle(button);
}
