// TvixHook.dll as a driver uses it: its probe's responder set on a thread, its subclass probe sent
// by hand, and the notification its mouse hook posts to Tvix.
#pragma once

#include "win32/Handles.h"
#include <windows.h>

namespace tvixtest {

// The number both deliverables register for the probe message.
UINT ProbeMessage();

// TvixHook.dll loaded into the driver with the probe's responder set on one thread, as Tvix sets
// it on a thread it probes. Removed and unloaded when the object goes.
class InstalledResponder {
  public:
    InstalledResponder() = default;
    ~InstalledResponder();
    InstalledResponder(const InstalledResponder&) = delete;
    InstalledResponder& operator=(const InstalledResponder&) = delete;
    bool Install(DWORD thread);

  private:
    HMODULE library_ = 0;
    HookHandle hook_; // removed before the library is unloaded
};

// A message-only window of the driver's own thread that takes the answers the responder posts.
HWND DriverAnswerWindow();
// What ProbeFromDriver gives when no answer was posted for its probe.
constexpr LONG noPostedAnswer = 99;

// Sends the probe (wParam the window to answer to, lParam the serial) and then the WM_NULL fence,
// both bounded; true when both completed, so whatever the responder does for this probe is done.
bool SendProbe(HWND window, WPARAM answerTo, LPARAM serial, UINT timeoutMs = 2000);
// The answer posted to the driver's window for this serial (dropping any other there), or
// noPostedAnswer.
LONG TakePostedAnswer(DWORD serial);
// The sender's side done by the driver: the probe naming the driver's window and a fresh serial,
// the fence, and the answer posted for that serial (noPostedAnswer when none came).
bool ProbeFromDriver(HWND window, LONG* answer);

// Posts what the mouse hook posts for a mouse message over `window` (0: over no window).
void PostHookNotify(HWND dialog, HWND window, UINT mouseMessage = WM_MOUSEMOVE);

} // namespace tvixtest
