// Implementation of the message box helpers.
#include "MessageBoxes.h"
#include "RemoteControls.h"
#include "ScreenPixels.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include <vector>

namespace tvixtest {

namespace {

// The static control that holds a message box's text.
constexpr int messageTextId = 0xFFFF;

// The static control of a message box that shows its icon.
HWND BoxIcon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Static" &&
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
            return child;
    return 0;
}

// The red pixels of the rectangle, every other pixel of every other row looked at.
int RedPixels(const RECT& r) {
    std::vector<POINT> points;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            points.push_back(POINT{x, y});
    int red = 0;
    for (COLORREF c : ScreenPixels(points))
        if (GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90) ++red;
    return red;
}

} // namespace

HWND FindMessageBox(DWORD processId) {
    // A message box: a dialog with the static text control.
    return FindProcessDialog(processId, messageTextId);
}

HWND WaitForMessageBox(DWORD processId, DWORD timeoutMs) {
    HWND box = 0;
    WaitFor([&] { return (box = FindMessageBox(processId)) != 0; }, timeoutMs);
    return box;
}

std::string MessageBoxText(HWND box) {
    return WindowText(GetDlgItem(box, messageTextId));
}

void DismissMessageBox(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
}

bool TakeMessageBox(DWORD processId, SeenBox* seen, DWORD timeoutMs, bool readIcon) {
    HWND box = WaitForMessageBox(processId, timeoutMs);
    if (!box) return false;
    GetWindowThreadProcessId(box, &seen->processId);
    seen->caption = WindowText(box);
    seen->text = MessageBoxText(box);
    seen->hasOwner = GetWindow(box, GW_OWNER) != 0;
    seen->buttons = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Button" && IsWindowVisible(child)) ++seen->buttons;
    // The error icon is the red one: wait until it is painted, then count its red pixels.
    seen->style = 0;
    HWND icon = readIcon ? BoxIcon(box) : 0;
    if (icon) {
        RECT r = WindowRect(icon);
        WaitFor(
            [&] {
                if (RedPixels(r) > 20) seen->style = MB_ICONERROR;
                return seen->style != 0;
            },
            1500);
    }
    DismissMessageBox(box);
    return WaitFor([&] { return !IsWindow(box); });
}

} // namespace tvixtest
