// The control panel: eight buttons acting on the target, and the latched-button behaviour.
#pragma once

#include <windows.h>

// Window procedure of the four latched buttons (Panel, Topmost, Enable, Visible).
LRESULT CALLBACK PanelButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
// The main dialog's commands of control 1110 and controls 1201 to 1208; other ids do nothing.
void OnPanelCommand(int control);
// The command of a latched button: flips and acts only when the button has the focus.
void OnLatchedCommand(int control);
// Carries out the effect of a latched button's flag after it flipped.
void PerformPanelToggle(HWND button);
// 1 makes the main dialog panelHeight pixels taller, anything else that much shorter.
void ResizeForPanel(DWORD shown);
// The window the panel acts on, by the window selector's choice (always the target here).
HWND GetControlledWindow();
