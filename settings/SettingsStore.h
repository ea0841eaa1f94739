// The eight settings in HKEY_CURRENT_USER\Software\Morvo\Tarvix, and the store's error boxes.
#pragma once

#include <windows.h>

// Creates the key with the built-in values on the first start; otherwise reads six values.
void LoadSettings();
// Writes all eight values into the given key, or opens the key itself when given none.
void SaveSettings(HKEY key);
// Reads "ControlWindow" and "PanelButtonState".
void LoadPanelState();
// Writes "ControlWindow" and "PanelButtonState".
void SavePanelState();
// Picks the error box's caption and texts for the language.
void SetErrorTexts(DWORD language);

extern const char settingsKeyPath[];
