// The Process page: which program the target belongs to (and, for a Store app's frame, the
// program of its content), its bitness, integrity level and elevation, and the DPI it works at.
#pragma once

#include <windows.h>

// Fills the page's fields from the target; each fact that cannot be had shows why.
void RefreshProcessPage(HWND page, HWND target);
