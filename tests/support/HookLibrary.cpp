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

HWND DriverAnswerWindow() {
    static const HWND window = CreateWindowExW(0, L"Static", 0, 0, 0, 0, 0, 0, HWND_MESSAGE, 0,
                                               GetModuleHandleW(0), 0);
    return window;
}

bool SendProbe(HWND window, WPARAM answerTo, LPARAM serial, UINT timeoutMs) {
    return SendBounded(window, ProbeMessage(), answerTo, serial, timeoutMs) != noAnswer &&
           Answers(window, timeoutMs);
}

LONG TakePostedAnswer(DWORD serial) {
    const UINT answerMessage = RegisterWindowMessageA("TvixProbeAnswer");
    LONG answer = noPostedAnswer;
    MSG message;
    while (PeekMessageW(&message, DriverAnswerWindow(), answerMessage, answerMessage, PM_REMOVE))
        if ((DWORD)message.wParam == serial) answer = (LONG)message.lParam;
    return answer;
}

bool ProbeFromDriver(HWND window, LONG* answer) {
    static DWORD serial = GetTickCount();
    ++serial;
    if (!SendProbe(window, (WPARAM)DriverAnswerWindow(), (LPARAM)serial)) return false;
    *answer = TakePostedAnswer(serial);
    return true;
}

void PostHookNotify(HWND dialog, HWND window, UINT mouseMessage) {
    PostMessageA(dialog, hookNotifyMessage, (WPARAM)window, mouseMessage);
}

} // namespace tvixtest
