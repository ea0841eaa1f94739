// Helpers for the drivers of the information pages: numbers as the pages write them, fields,
// lists and tabs of Tvix driven with real input.
#pragma once

#include "TestSupport.h"
#include <string>

namespace tvixtest {

// A 32-bit value as the pages write it in hexadecimal ("0x%lx") and in decimal ("%ld").
std::string HexText(DWORD value);
std::string DecimalText(DWORD value);

// Moves the cursor and waits until it stays at the point (Wine briefly puts it back where it was).
void MoveCursorSteadily(int x, int y);
// Clicks the point, or the centre of the window, once the cursor stays there.
void ClickAtSteadily(int x, int y);
void ClickSteadily(HWND window);

// Waits until the Tvix control reads exactly the text.
bool WaitForText(const Tvix& tvix, int id, const std::string& text, DWORD timeoutMs = 3000);

// Moves the cursor to the screen point and waits until Tvix's pages show the window there: its
// handle (in either notation) and its class name, the last field a refresh fills.
bool SpyOn(const Tvix& tvix, HWND window, POINT at);
bool SpyOn(const Tvix& tvix, HWND window);

// The window that has the keyboard focus in the window's thread, or 0.
HWND FocusOf(HWND window);
// Clicks the control and waits until it has the focus; false when it never gets it.
bool ClickToFocus(HWND control);

// Clicks into a field of Tvix and selects its whole text, so that the next key replaces it.
void SelectField(const Tvix& tvix, int id);

// Clicks an item of a list box of another process, with Ctrl held when asked.
void ClickListItem(HWND list, int index, bool withCtrl);

// Picks a tab of Tvix's tab control with the keyboard, as a user can.
void SelectTab(const Tvix& tvix, int index);

// Ends Tvix the way its Esc key does, so that it removes its hooks; a Tvix that is only terminated
// leaves them behind under Wine and every later mouse message notifies once more. True once ended.
bool CloseTvix(Tvix& tvix);

// True when the window's thread answers a message within the time.
bool Answers(HWND window, DWORD timeoutMs);

} // namespace tvixtest
