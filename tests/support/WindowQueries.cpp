// Implementation of the window queries.
#include "WindowQueries.h"
#include "RemoteControls.h"
#include "TvixTexts.h"

namespace tvixtest {

namespace {

// Finds windows by enumeration and reads their class, geometry and focus. Each search passes a
// small struct, or a vector, through the callback's LPARAM; a matching callback stores the window
// and returns FALSE to stop, while a collecting one returns TRUE to see them all. A search that
// matches nothing leaves its result at 0.
struct WindowSearch {
    DWORD processId;
    const char* className;
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM parameter) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Checked first, so that class and caption are read only from windows of the wanted process.
    if (process != search->processId) return TRUE;
    if (search->className && ClassOf(window) != search->className) return TRUE;
    if (search->caption && WindowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
}

struct DialogSearch {
    DWORD processId; // 0: any process but this one
    int controlId;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<DialogSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    bool wanted =
        search->processId ? process == search->processId : process != GetCurrentProcessId();
    // GetDlgItem looks at direct children only, so a control nested in a page does not identify
    // its dialog here.
    if (!wanted || !IsWindowVisible(window) || ClassOf(window) != "#32770" ||
        !GetDlgItem(window, search->controlId))
        return TRUE;
    search->found = window;
    return FALSE;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND window, LPARAM parameter) {
    ControlSearch* search = reinterpret_cast<ControlSearch*>(parameter);
    if (GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    return TRUE;
}

// EnumChildWindows visits every descendant, not only the direct children.
BOOL CALLBACK CollectWithDescendants(HWND window, LPARAM parameter) {
    CollectWindow(window, parameter);
    EnumChildWindows(window, CollectWindow, parameter);
    return TRUE;
}

} // namespace

// Hidden windows match too; a caller that needs a visible one must check that itself.
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption) {
    WindowSearch search = {processId, className, caption, 0};
    EnumWindows(MatchTopLevel, (LPARAM)&search);
    return search.found;
}

HWND FindProcessDialog(DWORD processId, int controlId) {
    DialogSearch search = {processId, controlId, 0};
    EnumWindows(MatchDialog, (LPARAM)&search);
    return search.found;
}

std::vector<HWND> ThreadWindows(DWORD threadId) {
    std::vector<HWND> windows;
    EnumThreadWindows(threadId, CollectWindow, (LPARAM)&windows);
    return windows;
}

// EnumThreadWindows gives only top-level windows, so the callback adds the descendants of each
// right after it.
std::vector<HWND> AllThreadWindows(DWORD threadId) {
    std::vector<HWND> windows;
    EnumThreadWindows(threadId, CollectWithDescendants, (LPARAM)&windows);
    return windows;
}

// Stops at the first match, so where several pages reuse an identifier, enumeration order decides.
HWND FindDescendant(HWND parent, int id) {
    ControlSearch search = {id, 0};
    EnumChildWindows(parent, MatchControl, (LPARAM)&search);
    return search.found;
}

std::string ClassOf(HWND window) {
    // Starts out empty, so a failed read gives an empty name.
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return Utf8(name);
}

RECT WindowRect(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientRect(HWND window) {
    RECT r = {};
    GetClientRect(window, &r);
    return r;
}

POINT CenterOf(HWND window) {
    RECT r = WindowRect(window);
    // Screen coordinates, halved as integers: edges 100 and 301 give 200. A failed rectangle read
    // leaves zeros and so gives the point 0, 0.
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

GUITHREADINFO GuiThreadInfo(HWND window) {
    GUITHREADINFO info = {};
    // The call fails unless the size is set beforehand.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, 0), &info)) {
        // After a failure the handles are all 0, so FocusOf reports no focus.
        info = GUITHREADINFO{};
        info.cbSize = sizeof info;
    }
    return info;
}

HWND FocusOf(HWND window) {
    return GuiThreadInfo(window).hwndFocus;
}

bool InMenuMode(HWND window) {
    return (GuiThreadInfo(window).flags &
            (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE)) != 0;
}

void RegisterPlainTestClass(const char* name) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(0);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = name;
    // The result is ignored: registering a name again fails and leaves the first class in place.
    RegisterClassA(&wc);
}

// Gives a handle that did belong to a window but no longer does. The system may reuse the value
// later, so it is best used at once.
HWND VanishedWindow() {
    HWND window = CreateWindowExA(0, "Static", "", 0, 0, 0, 0, 0, 0, 0, 0, 0);
    DestroyWindow(window);
    return window;
}

int ScreenDpi() {
    HDC screen = GetDC(0);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(0, screen);
    return dpi;
}

} // namespace tvixtest
