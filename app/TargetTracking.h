// How the main dialog follows the hook's notifications: the target, the frame and the latches.
#pragma once

#include <windows.h>

// 1 when both windows exist and belong to one process, else 0.
int SameProcess(HWND a, HWND b);

// The WM_HOOKNOTIFY branch of the main dialog: window under the cursor, mouse message.
// Returns 1 for the mouse wheel while spying, else 0.
LRESULT OnHookNotify(HWND dialog, HWND window, UINT mouseMessage);
