// Implementation of the pages' driver.
#include "PagesDriver.h"
#include "BoundedSend.h"
#include "ControlInput.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "TvixTexts.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "res/resource.h"

namespace tvixtest {

bool WaitForText(const Tvix& tvix, int id, const std::string& text, DWORD timeoutMs) {
    return WaitFor([&] { return tvix.Text(id) == text; }, timeoutMs);
}

bool ShowsWindow(const Tvix& tvix, HWND window) {
    DWORD handle = (DWORD)(DWORD_PTR)window;
    std::string shown = tvix.Text(IDC_HANDLE);
    return (shown == HexText(handle) || shown == DecimalText(handle)) &&
           tvix.Text(IDC_CLASS_NAME) == ClassOf(window);
}

bool SpyOn(const Tvix& tvix, HWND window, POINT at) {
    MoveCursorSteadily(at.x, at.y);
    return WaitFor([&] { return ShowsWindow(tvix, window); }, 5000);
}

bool SpyOn(const Tvix& tvix, HWND window) {
    return SpyOn(tvix, window, CenterOf(window));
}

void SelectField(const Tvix& tvix, int id) {
    HWND field = tvix.Control(id);
    ClickToFocus(field);
    // Shift+Home under Wine sometimes arrives as a plain Home; the selection itself is not
    // what the tests are about.
    SendBoundedW(field, EM_SETSEL, 0, -1);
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

} // namespace tvixtest
