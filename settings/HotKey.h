// The spy's global hot key, registered from the hot-key control's word.
#pragma once

#include <windows.h>

// Unregisters hot key id of the window, then registers it for a non-zero hot-key control word:
// HOTKEYF_ALT, HOTKEYF_CONTROL and HOTKEYF_SHIFT become MOD_ALT, MOD_CONTROL and MOD_SHIFT, and
// every other modifier bit is dropped.
void RegisterSpyHotKey(HWND window, DWORD word, int id);
