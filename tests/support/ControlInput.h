// Real input aimed at another program's controls, made again until it shows its effect: under
// Wine a click can be taken by an activation, lost after a modal dialog opens or closes, or
// released without a click.
#pragma once

#include <windows.h>
#include <functional>

namespace tvixtest {

// Makes the window's top-level window the active one with a click on its caption: under Wine a
// click on a control of an inactive window may be taken by the activation and do nothing.
void Activate(HWND window);
// Clicks the window (first activated) with the real mouse until the click has shown its effect, at
// most a few times: under Wine the first click after a modal dialog opens or closes is at times
// lost.
bool ClickUntil(HWND window, const std::function<bool()>& done, int attempts = 3);
// Presses and releases a button (first activated) with the real mouse, pressing again when the
// press was not seen.
bool PressButton(HWND button);
// Presses the button until the press has shown its effect, at most three times: under Wine a
// release at times makes no click.
bool PressUntil(HWND button, const std::function<bool()>& done);
// Clicks a button by a message, with the cursor away from Tvix: for when Tvix spies on itself
// and its own windows are its targets (the pages then write into them).
void PostClick(HWND button);
// Clicks the control and waits until it has the focus; false when it never gets it.
bool ClickToFocus(HWND control);
// Clicks an item of a list box of another process, with Ctrl held when asked.
void ClickListItem(HWND list, int index, bool withCtrl);

} // namespace tvixtest
