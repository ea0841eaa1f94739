// The settings the program runs with, their putting into force, and the Options dialog that
// edits them.
#pragma once

#include <windows.h>
#include "core/Settings.h"

// The program's one copy, as loaded at start and edited by the Options dialog.
Settings& ProgramSettings();
// Registers the hot key, picks the pages' number notation and relabels the interface; window is
// the dialog that asks (the main dialog at start, the Options dialog on OK and Apply).
void ApplySettings(HWND mainDlg, HWND window);
// Runs the Options dialog modally, owned by the main dialog.
void RunOptionsDialog(HWND mainDlg, HINSTANCE instance);
