// Target tracking: each notification may retarget, refresh the pages, erase and draw the frame.
#include "TargetTracking.h"
#include "core/SelectionFrame.h"
#include "pages/InfoPages.h"
#include "panel/Panel.h"

namespace {

TrackingState state;
const Settings* inForce;
const Settings builtIn = BuiltInSettings();

const Settings& CurrentSettings() {
    return inForce ? *inForce : builtIn;
}

} // namespace

const TrackingState& Tracking() {
    return state;
}

void StartTracking(const Settings& settings, LONG spying) {
    inForce = &settings;
    state = TrackingState{spying, 0, 0};
}

void FlipSpying() {
    state.spying ^= 1;
}

int SameProcess(HWND a, HWND b) {
    DWORD processA = 0, processB = 0;
    bool bothExist =
        GetWindowThreadProcessId(a, &processA) && GetWindowThreadProcessId(b, &processB);
    return bothExist && processA == processB ? 1 : 0;
}

LRESULT OnHookNotify(HWND dialog, HWND window, UINT mouseMessage) {
    const Settings& settings = CurrentSettings();
    TrackingState& s = state;
    if (settings.noSpyOnSelf == 1 && SameProcess(dialog, window) == 1) return 0;

    if (s.spying == 1) {
        s.target = window;
        if (s.target != s.framed && settings.showFrame == 1) EraseSelectionFrame(s.framed);
        if (mouseMessage == WM_MOUSEWHEEL) {
            InvalidateRect(0, 0, TRUE);
            return 1;
        }
        RefreshWindowInfo();
        s.framed = s.target;
    } else if (SameProcess(dialog, s.target) == 0 && SameProcess(window, s.target) == 1) {
        RefreshWindowInfo();
    }

    if (IsWindow(s.target) && settings.showFrame == 1) DrawSelectionFrame(s.target);
    if (PanelShown() == 1 && s.spying == 1) ShowTargetLatches(s.target);
    return 0;
}

void RemoveTrackedFrame() {
    RemoveLastFrame(state.framed, state.target);
}
