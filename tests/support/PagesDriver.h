// Tvix's information pages driven from outside: waiting for a field, spying on a window until the
// pages show it, selecting a field's text and picking a tab.
#pragma once

#include "TvixDriver.h"
#include <windows.h>
#include <string>

namespace tvixtest {

// Waits until the Tvix control reads exactly the text.
bool WaitForText(const Tvix& tvix, int id, const std::string& text, DWORD timeoutMs = 3000);
// Whether the pages show the window now: its handle (in either notation) and its class name, the
// last field a refresh fills.
bool ShowsWindow(const Tvix& tvix, HWND window);
// Moves the cursor to the screen point and waits until Tvix's pages show the window there.
bool SpyOn(const Tvix& tvix, HWND window, POINT at);
bool SpyOn(const Tvix& tvix, HWND window);
// Clicks into a field of Tvix and selects its whole text, so that the next key replaces it.
void SelectField(const Tvix& tvix, int id);
// Picks a tab of Tvix's tab control with the keyboard, as a user can.
void SelectTab(const Tvix& tvix, int index);

} // namespace tvixtest
