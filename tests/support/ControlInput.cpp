// Implementation of the input aimed at controls.
#include "ControlInput.h"
#include "BoundedSend.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "RemoteControls.h"
#include "Waiting.h"
#include "WindowQueries.h"

namespace tvixtest {

void Activate(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    for (int i = 0; i < 3 && GetForegroundWindow() != top; ++i) {
        RECT r = WindowRect(top);
        ClickAt(r.left + 40,
                r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
        WaitFor([&] { return GetForegroundWindow() == top; }, 1000);
    }
}

bool ClickUntil(HWND window, const std::function<bool()>& done, int attempts) {
    Activate(window);
    for (int i = 0; i < attempts; ++i) {
        ClickWindow(window);
        if (WaitFor(done, 1000)) return true;
    }
    return false;
}

bool PressButton(HWND button) {
    Activate(button);
    MoveCursorTo(button);
    // The press is seen as the pushed look; the click happens only on the release, so a press
    // that went astray is simply made again.
    for (int i = 0; i < 3; ++i) {
        LeftDown();
        bool pressed = WaitFor([&] { return IsPushed(button); }, 1000);
        LeftUp();
        if (pressed) return true;
    }
    return false;
}

bool PressUntil(HWND button, const std::function<bool()>& done) {
    for (int i = 0; i < 3; ++i)
        if (PressButton(button) && WaitFor(done, 1500)) return true;
    return false;
}

void PostClick(HWND button) {
    ParkCursor();
    PostMessageA(button, BM_CLICK, 0, 0);
}

bool ClickToFocus(HWND control) {
    ClickSteadily(control);
    // Keys go where the focus is once the click has been handled, not before.
    return WaitFor([&] { return FocusOf(control) == control; });
}

void ClickListItem(HWND list, int index, bool withCtrl) {
    // Scrolled into view first, as a user would scroll to it.
    if (SendBoundedW(list, LB_GETTOPINDEX) > index) SendBoundedW(list, LB_SETTOPINDEX, index);
    int top = (int)SendBoundedW(list, LB_GETTOPINDEX);
    int height = (int)SendBoundedW(list, LB_GETITEMHEIGHT);
    POINT at = {20, (index - top) * height + height / 2};
    ClientToScreen(list, &at);
    MoveCursorSteadily(at.x, at.y);
    // Ctrl goes down only now: under Wine a cursor move can resynchronise the modifier keys.
    if (withCtrl) KeyDown(VK_CONTROL);
    PressAndReleaseAt(at.x, at.y);
    if (withCtrl) KeyUp(VK_CONTROL);
}

} // namespace tvixtest
