// What the panel does to its window and to the main dialog; shared by the panel's own files.
#pragma once

#include <windows.h>
#include "core/TrackingState.h"

// The main dialog and the tracking state the panel acts on.
void SetPanelContext(HWND mainDlg, const TrackingState& tracking);
HWND PanelDialog();
// The window the panel acts on: the target.
HWND GetControlledWindow();
// 1 makes the main dialog the strip's height taller, anything else that much shorter.
void ResizeForPanel(DWORD shown);
void ApplyTopmostLatch(LONG latched);
void ApplyEnableLatch(LONG latched);
void ApplyVisibleLatch(LONG latched);
// Minimize, Maximize, Restore, Close and Close (menu).
void PerformOneShot(int control);
