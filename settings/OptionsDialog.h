// The Options dialog: hot key, frame, self-spying, notation and language, with OK, Apply, Cancel.
#pragma once

#include <windows.h>
#include "core/Settings.h"

// Sent by the Options dialog to itself: enable, then disable, its Apply button.
#define WM_OPTCHANGED (WM_USER + 104)
#define WM_OPTAPPLIED (WM_USER + 109)

// What the program that opens the dialog gives it, as the dialog's creation parameter.
struct OptionsHost {
    // Edited in place on OK and Apply, then stored.
    Settings* settings;
    // Puts the edited settings into force; before holds them as they were. Called on OK and
    // Apply, before the settings are stored.
    void (*putInForce)(HWND optionsDialog, const Settings& before);
};

// The procedure of template 202; WM_INITDIALOG's lParam is the OptionsHost.
INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Settings into the dialog's controls.
void FillOptionsDialog(HWND dialog, const Settings& settings);
// The dialog's controls into the settings.
void ReadOptionsDialog(HWND dialog, Settings& settings);
