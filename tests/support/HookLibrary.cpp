// Implementation of the hook library's driver helpers.
#include "HookLibrary.h"
#include "BoundedSend.h"
#include "Paths.h"

namespace tvixtest {

namespace {

// The message and the name written out, not taken from the library's header: a driver that pins
// them notices when the deliverables stop speaking as before.
constexpr UINT hookNotifyMessage = WM_USER + 6;

} // namespace

UINT ProbeMessage() {
    return RegisterWindowMessageA("WM_GETWNDPROC");
}

bool InstalledResponder::Install(DWORD thread) {
    library_ = LoadLibraryA(HookLibraryPath().c_str());
    if (!library_) return false;
    auto responder = (HOOKPROC)(void*)GetProcAddress(library_, "CallWndRetProc");
    if (!responder) return false;
    hook_.reset(SetWindowsHookExW(WH_CALLWNDPROCRET, responder, library_, thread));
    return static_cast<bool>(hook_);
}

InstalledResponder::~InstalledResponder() {
    hook_.reset();
    if (library_) FreeLibrary(library_);
}

bool SendProbe(HWND window, LPARAM slot, UINT timeoutMs) {
    return SendBounded(window, ProbeMessage(), 0, slot, timeoutMs) != noAnswer &&
           Answers(window, timeoutMs);
}

bool ProbeFromDriver(HANDLE process, HWND window, LONG initial, LONG* answer) {
    void* slot = VirtualAllocEx(process, 0, sizeof initial, MEM_COMMIT, PAGE_READWRITE);
    if (!slot) return false;
    SIZE_T moved = 0;
    bool done = WriteProcessMemory(process, slot, &initial, sizeof initial, &moved) &&
                moved == sizeof initial && SendProbe(window, (LPARAM)slot) &&
                ReadProcessMemory(process, slot, answer, sizeof *answer, &moved) &&
                moved == sizeof *answer;
    VirtualFreeEx(process, slot, 0, MEM_RELEASE);
    return done;
}

void PostHookNotify(HWND dialog, HWND window, UINT mouseMessage) {
    PostMessageA(dialog, hookNotifyMessage, (WPARAM)window, mouseMessage);
}

} // namespace tvixtest
