// The main dialog: start-up, the top-row commands, the hot key, the About box and shut-down.
#pragma once

#include <windows.h>

// Runs the main dialog from the program's own template, modally; returns when it has ended.
void RunMainDialog(HINSTANCE instance);

INT_PTR CALLBACK MainDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Labels the Hook button for the spying state: it offers to stop while spying, to start while
// frozen.
void SetHookButtonText(HWND dialog, LONG state);
