// The Options dialog and the putting into force of the settings.
#pragma once

#include <windows.h>

// Sent by the Options dialog to itself: enable, then disable, its Apply button.
#define WM_OPTCHANGED (WM_USER + 104)
#define WM_OPTAPPLIED (WM_USER + 109)

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Settings into the dialog's controls.
void FillOptionsDialog(HWND dialog);
// The dialog's controls into the settings.
void ReadOptionsDialog(HWND dialog);
// The hot key, the number notation, the labels and the window selector; window is the asking
// dialog.
void ApplySettings(HWND window);
// Unregisters hot key id of the window, then registers it for a non-zero hot-key control word.
void RegisterSpyHotKey(HWND window, DWORD word, int id);
