// The Messages window: a modeless, resizable window owned by the main dialog that shows the
// message log of one window. Several may be open at once, each on its own window.
#pragma once

#include <windows.h>

// Opens a Messages window for the target (nothing happens for no window); the place it had last
// is kept in the settings key.
HWND OpenMessagesWindow(HWND owner, HINSTANCE instance, HWND target, DWORD language);
// Closes every Messages window, each letting go of its log; at exit.
void CloseMessagesWindows();
