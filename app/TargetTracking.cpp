// Target tracking: each notification may retarget, refresh the pages, erase and draw the frame.
#include "TargetTracking.h"
#include "SelectionFrame.h"
#include "SpyState.h"
#include "pages/InfoPages.h"

int SameProcess(HWND a, HWND b) {
    DWORD processA = 0, processB = 0;
    bool bothExist =
        GetWindowThreadProcessId(a, &processA) && GetWindowThreadProcessId(b, &processB);
    return bothExist && processA == processB ? 1 : 0;
}

namespace {

void ShowTargetLatches() {
    SpyState& s = spyState;
    s.topmostLatched = (GetWindowLongA(s.hTarget, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0;
    SendMessageA(s.hTopmostButton, BM_SETSTATE, s.topmostLatched, 0);
    s.visibleLatched = IsWindowVisible(s.hTarget) ? 1 : 0;
    SendMessageA(s.hVisibleButton, BM_SETSTATE, s.visibleLatched, 0);
    s.enableLatched = IsWindowEnabled(s.hTarget) ? 1 : 0;
    SendMessageA(s.hEnableButton, BM_SETSTATE, s.enableLatched, 0);
}

} // namespace

LRESULT OnHookNotify(HWND dialog, HWND window, UINT mouseMessage) {
    SpyState& s = spyState;
    if (s.noSpyOnSelf == 1 && SameProcess(dialog, window) == 1) return 0;

    if (s.spying == 1) {
        s.hTarget = window;
        if (s.hTarget != s.hFramed && s.showFrame == 1) EraseSelectionFrame(s.hFramed);
        if (mouseMessage == WM_MOUSEWHEEL) {
            InvalidateRect(0, 0, TRUE);
            return 1;
        }
        RefreshWindowInfo();
        s.hFramed = s.hTarget;
    } else if (SameProcess(dialog, s.hTarget) == 0 && SameProcess(window, s.hTarget) == 1) {
        RefreshWindowInfo();
    }

    if (IsWindow(s.hTarget) && s.showFrame == 1) DrawSelectionFrame(s.hTarget);
    if (s.panelShown == 1 && s.spying == 1) ShowTargetLatches();
    return 0;
}
