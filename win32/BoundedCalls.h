// Calls that reach a target window's thread, bounded so that a target that does not answer never
// freezes the spy.
#pragma once

#include <windows.h>

// How long the spy waits for another thread's window to answer.
constexpr UINT targetTimeoutMs = 200;

// True when the window belongs to a thread other than the spy's own.
bool BelongsToOtherThread(HWND window);

// SendMessage with the program's timeout, given up at once for a hung target; true when answered.
// The wide form: a text it carries (WM_GETTEXT, WM_SETTEXT) is UTF-16, whatever the code page.
bool SendToTarget(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ShowWindow, asynchronous for another thread's window.
void ShowTargetWindow(HWND window, int command);

// SetWindowPos, asynchronous for another thread's window.
void PositionTargetWindow(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// EnableWindow, SetWindowLongA and a redraw that paints at once wait for the window's thread and
// have no asynchronous form: for another thread's window they run on a helper thread that the spy
// waits for at most the timeout; a late call still lands once the target answers. While a call
// waits for a hung window, a newer one of the same setting replaces any other still waiting.
// There are at most helperThreadLimit helpers: when every one is held by a hung call, the call is
// not attempted and the result is false (true otherwise, also when it is still on its way).
constexpr int helperThreadLimit = 16;
bool EnableTargetWindow(HWND window, BOOL enable);
bool SetTargetWindowLong(HWND window, int index, LONG value);
bool RedrawTargetNow(HWND window, UINT flags);
