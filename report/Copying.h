// Copying what Tvix shows: one field's value (Ctrl+C, the fields' context menu) and the report of
// the target (Ctrl+Shift+C, the context menu, the main dialog's system menu).
#pragma once

#include <windows.h>
#include "core/Settings.h"
#include "core/TrackingState.h"

// Sets copying up in the main dialog once its pages exist: the edits of the pages give their
// context menu to the main dialog, and the system menu gets its Copy all item. The target is
// tracking's, the language the settings'.
void StartCopying(HWND mainDialog, const TrackingState& tracking, const Settings& settings);
// Relabels the system menu's item in the language.
void LabelCopying(DWORD language);

// Copies the value of the field that has the keyboard focus; a beep when no field has it.
void CopyFocusedValue();
// Brings the hidden pages up to date and copies the report of the target.
void CopyReport();
// The main dialog's WM_CONTEXTMENU: the menu of a window of the pages or of the tab control, at
// the screen point (-1, -1: from the keyboard, beside the window). False for other windows.
bool ShowCopyMenu(HWND clicked, LPARAM at);
