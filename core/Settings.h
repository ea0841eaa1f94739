// The eight stored settings, 32 bits each, as the registry holds them and the program reads them.
#pragma once

#include <windows.h>

struct Settings {
    DWORD language;      // 1 Russian, any other value English
    DWORD hotKey;        // the hot-key control's word: virtual key, then HOTKEYF_ modifiers
    DWORD showFrame;     // 1 frames the target
    DWORD noSpyOnSelf;   // 1 ignores the spy's own windows
    DWORD digitOut;      // 2026 decimal, any other value hexadecimal
    DWORD saveSpyState;  // 1 restores the panel state at start
    DWORD controlWindow; // kept for the registry: read and written back as it was
    DWORD panelShown;    // 1 the control panel is shown
};

// The values the program holds before any registry access.
Settings BuiltInSettings();

// The format every number in the chosen notation is written with: "%ld" or "0x%lx".
const char* NumberFormatFor(DWORD digitOut);
