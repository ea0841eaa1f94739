// The control panel: eight buttons acting on the target, the latched-button behaviour and the
// panel strip's showing and hiding.
#pragma once

#include <windows.h>
#include "core/TrackingState.h"

// Gives the four latched buttons of the main dialog (Panel, Topmost, Enable, Visible) their own
// window procedure and shows the Panel button's flag; the panel acts on the tracked target.
void TakeOverPanelButtons(HWND mainDlg, const TrackingState& tracking, DWORD panelShown);
// 1 while the panel strip is shown.
DWORD PanelShown();
// The height in pixels the strip takes at the bottom of the main dialog at its DPI now.
int PanelStripHeight(HWND mainDlg);
// Reads the target's topmost, visible and enabled states into the three latched buttons.
void ShowTargetLatches(HWND target);
// Shows the Panel button's flag again if it has the focus (a system command may have left it
// drawn pushed).
void RefreshPanelButtonLook();
// The main dialog's commands of control 1110 and controls 1201 to 1208; other ids do nothing.
void OnPanelCommand(int control);

// Window procedure of the four latched buttons.
LRESULT CALLBACK PanelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
