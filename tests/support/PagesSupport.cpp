// Implementation of the information pages' driver helpers.
#include "PagesSupport.h"
#include "res/resource.h"
#include <cstdio>

namespace tvixtest {

std::string HexText(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", (unsigned long)value);
    return text;
}

std::string DecimalText(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", (long)(LONG)value);
    return text;
}

bool WaitForText(const Tvix& tvix, int id, const std::string& text, DWORD timeoutMs) {
    return WaitFor([&] { return tvix.Text(id) == text; }, timeoutMs);
}

void MoveCursorSteadily(int x, int y) {
    // Under Wine the X pointer can lag behind or miss a move; more than 100 ms after a move the
    // cursor then snaps back to where the X pointer is. The move counts once the cursor has stayed
    // at the point for longer than that, and is sent again whenever it snaps away.
    MoveCursor(x, y, false);
    DWORD since = GetTickCount();
    WaitFor(
        [&] {
            POINT at;
            GetCursorPos(&at);
            if (at.x != x || at.y != y) {
                MoveCursor(x, y, false);
                since = GetTickCount();
                return false;
            }
            return GetTickCount() - since >= 250;
        },
        5000);
}

namespace {

void PressAndReleaseAt(int x, int y) {
    // The press and release carry the point too, so they land there even if the cursor has
    // snapped away in between.
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = (LONG)(((LONGLONG)x * 65536 + width - 1) / width);
        input.mi.dy = (LONG)(((LONGLONG)y * 65536 + height - 1) / height);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
}

} // namespace

void ClickAtSteadily(int x, int y) {
    MoveCursorSteadily(x, y);
    PressAndReleaseAt(x, y);
}

void ClickSteadily(HWND window) {
    POINT c = CenterOf(window);
    ClickAtSteadily(c.x, c.y);
}

bool SpyOn(const Tvix& tvix, HWND window, POINT at) {
    MoveCursorSteadily(at.x, at.y);
    DWORD handle = (DWORD)(DWORD_PTR)window;
    std::string className = ClassOf(window);
    return WaitFor(
        [&] {
            std::string shown = tvix.Text(IDC_HANDLE);
            return (shown == HexText(handle) || shown == DecimalText(handle)) &&
                   tvix.Text(IDC_CLASS_NAME) == className;
        },
        5000);
}

bool SpyOn(const Tvix& tvix, HWND window) {
    return SpyOn(tvix, window, CenterOf(window));
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, 0), &info)) return 0;
    return info.hwndFocus;
}

bool ClickToFocus(HWND control) {
    ClickSteadily(control);
    // Keys go where the focus is once the click has been handled, not before.
    return WaitFor([&] { return FocusOf(control) == control; });
}

void SelectField(const Tvix& tvix, int id) {
    HWND field = tvix.Control(id);
    ClickToFocus(field);
    // Shift+Home under Wine sometimes arrives as a plain Home; the selection itself is not
    // what the tests are about.
    SendBoundedW(field, EM_SETSEL, 0, -1);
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

void SelectTab(const Tvix& tvix, int index) {
    // The first tab sits at the control's top left; a click there focuses the control.
    HWND tab = tvix.Control(IDC_TAB);
    RECT r = WindowRect(tab);
    ClickAtSteadily(r.left + 12, r.top + 8);
    WaitFor([&] { return FocusOf(tab) == tab; });
    for (int i = 0; i < index; ++i)
        PressKey(VK_RIGHT);
}

bool CloseTvix(Tvix& tvix) {
    if (!tvix.Process().Running()) return true;
    PostMessageA(tvix.Dialog(), WM_COMMAND, IDCANCEL, 0);
    return tvix.Process().WaitExit(5000);
}

bool Answers(HWND window, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

} // namespace tvixtest
