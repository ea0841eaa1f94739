// Implementation of the probe's driver.
#include "ProbeDriver.h"
#include "HookLibrary.h"
#include "Mouse.h"
#include "RemoteControls.h"
#include "TvixTexts.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "res/resource.h"

namespace tvixtest {

std::string ProbeSpy::Handle() const {
    return WindowText(FindDescendant(dialog_, IDC_HANDLE));
}

int ProbeSpy::Box() const {
    return CheckState(FindDescendant(dialog_, IDC_SUBCLASSED));
}

// Window handles carry 32 significant bits even in 64-bit processes, so the cast to DWORD loses
// nothing.
bool ProbeSpy::Shows(HWND window) const {
    DWORD handle = (DWORD)(DWORD_PTR)window;
    std::string shown = Handle();
    return shown == HexText(handle) || shown == DecimalText(handle);
}

// The 4 seconds are checked only between rounds of up to 500 ms, so a failing call can take about
// 4.5 seconds.
bool ProbeSpy::HoverUntil(HWND window, int box) {
    POINT c = CenterOf(window);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 4000) {
        if (!Shows(window)) {
            // A little off the last spot, so that every attempt is a real move.
            nudge_ = (nudge_ + 1) % 5;
            // The offset runs from -2 to +2 on both axes: nudge_ 1 gives -1, 4 gives +2, then 0
            // gives -2. It carries over between calls.
            MoveCursor(c.x + nudge_ - 2, c.y + nudge_ - 2);
        }
        if (WaitFor([&] { return Shows(window) && Box() == box; }, 500)) return true;
    }
    return false;
}

// If the target is already shown, this returns true at once, whether or not the posted report has
// been handled.
bool ProbeSpy::Report(HWND window) {
    PostHookNotify(dialog_, window);
    return WaitFor([&] { return Shows(window); }, 3000);
}

bool ProbeSpy::WaitForBox(int state) {
    return WaitFor([&] { return Box() == state; }, 3000);
}

} // namespace tvixtest
