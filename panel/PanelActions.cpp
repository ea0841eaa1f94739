// What the panel does to its window: the one-shot actions, the latched effects and the resizing.
#include "Panel.h"
#include "PanelActions.h"
#include "res/resource.h"
#include "win32/BoundedCalls.h"

namespace {

// The strip is the bottom 38 dialog units of the main dialog's template, where the panel's two
// rows lie; in pixels it follows the dialog's font at the DPI the dialog has now: 62 at 96 DPI.
const int panelStripDialogUnits = 38;

HWND mainDialog;
const TrackingState* tracked;

HWND Target() {
    return tracked ? tracked->target : 0;
}

} // namespace

void SetPanelContext(HWND mainDlg, const TrackingState& tracking) {
    mainDialog = mainDlg;
    tracked = &tracking;
}

HWND PanelDialog() {
    return mainDialog;
}

HWND GetControlledWindow() {
    return Target();
}

int PanelStripHeight(HWND mainDlg) {
    RECT strip = {0, 0, 0, panelStripDialogUnits};
    MapDialogRect(mainDlg, &strip);
    return strip.bottom;
}

void ResizeForPanel(DWORD shown) {
    RECT r;
    GetWindowRect(mainDialog, &r);
    // Measured now, not once: the dialog is laid out afresh when it moves to a monitor of
    // another DPI.
    int strip = PanelStripHeight(mainDialog);
    r.bottom += shown == 1 ? strip : -strip;
    SetWindowPos(mainDialog, HWND_TOPMOST, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW | SWP_NOMOVE);
}

void ApplyTopmostLatch(LONG latched) {
    PositionTargetWindow(GetControlledWindow(), latched == 1 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0,
                         0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void ApplyEnableLatch(LONG latched) {
    EnableTargetWindow(GetControlledWindow(), latched);
}

void ApplyVisibleLatch(LONG latched) {
    ShowTargetWindow(GetControlledWindow(), latched == 1 ? SW_SHOW : SW_HIDE);
}

void PerformOneShot(int control) {
    switch (control) {
    case IDC_MINIMIZE: ShowTargetWindow(GetControlledWindow(), SW_MINIMIZE); break;
    case IDC_MAXIMIZE: ShowTargetWindow(GetControlledWindow(), SW_SHOWMAXIMIZED); break;
    case IDC_RESTORE: ShowTargetWindow(GetControlledWindow(), SW_RESTORE); break;
    case IDC_CLOSE: SendToTarget(Target(), WM_CLOSE, 0, 0); break;
    case IDC_CLOSE_MENU: SendToTarget(Target(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
}
