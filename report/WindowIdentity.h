// What names a window for a script: its top-level window, its class with its instance number,
// its control ID and the path of class names down to it.
#pragma once

#include <windows.h>
#include "win32/WindowNames.h"
#include <string>

// The window's place among the windows of its class inside its top-level window, counted from 1
// in enumeration order: the top-level window first, then its descendants as EnumChildWindows
// visits them (each window before its children). 0 when the window is gone.
int ClassInstance(HWND window);
// The class names from the top-level window down to the window, joined by " > ".
std::wstring ClassPath(HWND window);
// The top-level window a window lies in (itself for a top-level window).
HWND TopLevelOf(HWND window);
