// What the panel does to its window: the one-shot actions, the latched effects and the resizing.
#include "Panel.h"
#include "app/SpyState.h"
#include "app/TargetCalls.h"
#include "res/resource.h"

HWND GetControlledWindow() {
    HWND target = spyState.hTarget;
    // The template has no selector, and a missing control answers 0: the target.
    LRESULT choice =
        SendDlgItemMessageA(spyState.hMainDlg, IDC_WINDOW_SELECTOR, CB_GETCURSEL, 0, 0);
    switch (choice) {
    case 0: return target;
    case 1: return GetParent(target);
    case -1: return (HWND)-1;
    default: return GetWindow(target, GW_CHILD);
    }
}

void ResizeForPanel(DWORD shown) {
    RECT r;
    GetWindowRect(spyState.hMainDlg, &r);
    r.bottom += shown == 1 ? panelHeight : -panelHeight;
    SetWindowPos(spyState.hMainDlg, HWND_TOPMOST, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW | SWP_NOMOVE);
}

void PerformPanelToggle(HWND button) {
    SpyState& s = spyState;
    HWND w = GetControlledWindow();
    if (button == s.hPanelButton) {
        ResizeForPanel(s.panelShown);
    } else if (button == s.hTopmostButton) {
        PositionTargetWindow(w, s.topmostLatched == 1 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE);
    } else if (button == s.hEnableButton) {
        EnableTargetWindow(w, s.enableLatched);
    } else if (button == s.hVisibleButton) {
        ShowTargetWindow(w, s.visibleLatched == 1 ? SW_SHOW : SW_HIDE);
    }
}

namespace {

void PerformOneShot(int control) {
    switch (control) {
    case IDC_MINIMIZE: ShowTargetWindow(GetControlledWindow(), SW_MINIMIZE); break;
    case IDC_MAXIMIZE: ShowTargetWindow(GetControlledWindow(), SW_SHOWMAXIMIZED); break;
    case IDC_RESTORE: ShowTargetWindow(GetControlledWindow(), SW_RESTORE); break;
    case IDC_CLOSE: SendToTarget(spyState.hTarget, WM_CLOSE, 0, 0); break;
    case IDC_CLOSE_MENU: SendToTarget(spyState.hTarget, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
}

} // namespace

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
