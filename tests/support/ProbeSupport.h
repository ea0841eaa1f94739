// Helpers for the subclass probe's drivers: the hook library in the driver, slots placed by hand,
// walks of another process's memory, and Tvix's Inside page as the probe leaves it.
#pragma once

#include <windows.h>
#include <set>
#include <string>
#include <vector>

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
    HHOOK hook_ = 0;
};

// Sends the probe with this lParam and then the WM_NULL fence, both bounded; true when both
// completed, so whatever the responder does for this probe is done.
bool SendProbe(HWND window, LPARAM slot, UINT timeoutMs = 2000);

// The sender's side done by the driver: a slot holding `initial` placed with VirtualAllocEx in the
// window's process, the probe and the fence, the read-back and the release.
bool ProbeFromDriver(HANDLE process, HWND window, LONG initial, LONG* answer);

MEMORY_BASIC_INFORMATION QueryRemote(HANDLE process, DWORD_PTR address);
bool ReadRemote(HANDLE process, DWORD_PTR address, void* bytes, SIZE_T size);
// The bases of the process's private read-write allocations of exactly one page: the shape of
// the probe's slot.
std::set<DWORD_PTR> SlotShapedAllocations(HANDLE process);

// Every window of the thread: its top-level windows and all their descendants.
std::vector<HWND> AllThreadWindows(DWORD threadId);

// A control of Tvix's main dialog or of one of its pages, by identifier.
HWND DialogControl(HWND dialog, int id);
// The state of check box 5024, "Window is subclassed": BST_CHECKED, BST_UNCHECKED or
// BST_INDETERMINATE; -1 when the box does not answer.
int SubclassedBox(HWND dialog);
// A window handle as the Inside page writes it in hexadecimal notation.
std::string HexHandle(HWND window);
// Posts what the mouse hook posts for a mouse move over `window` (0: over no window).
void PostHookNotify(HWND dialog, HWND window, UINT mouseMessage = WM_MOUSEMOVE);
// A window handle that no longer names a window.
HWND VanishedWindow();

} // namespace tvixtest
