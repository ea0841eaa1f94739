// Finds the app's content window inside an app frame host's window.
#include "AppFrameHost.h"

HWND HostedContentWindow(HWND window) {
    HWND frame = GetAncestor(window, GA_ROOT);
    wchar_t name[64] = L"";
    if (!frame || !GetClassNameW(frame, name, 64) || lstrcmpW(name, L"ApplicationFrameWindow"))
        return 0;
    DWORD host = 0;
    GetWindowThreadProcessId(frame, &host);
    for (HWND child = FindWindowExW(frame, 0, L"Windows.UI.Core.CoreWindow", 0); child;
         child = FindWindowExW(frame, child, L"Windows.UI.Core.CoreWindow", 0)) {
        DWORD content = 0;
        GetWindowThreadProcessId(child, &content);
        if (content && content != host) return child;
    }
    return 0;
}
