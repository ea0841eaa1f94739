// The search for the window that the spy shows for a screen point.
#pragma once

#include <windows.h>

// The deepest window under the point, then the smallest visible later sibling that also holds it.
HWND FindWindowAtPoint(POINT point);
