// Where a window may stand: the work areas of the monitors, and the rule that brings a window's
// rectangle back whole onto the nearest of them.
#pragma once

#include <windows.h>
#include <vector>

// The rectangle unchanged when the areas cover all of it (one area, or several side by side);
// otherwise moved whole onto the area it overlaps most, or, when it overlaps none, onto the
// nearest area. A rectangle larger than that area is cut to the area's size, its top-left at the
// area's: a window of fixed size then shows its caption and top-left. Empty areas are skipped;
// with no area at all the rectangle is returned unchanged. Ties go to the earlier area.
RECT BringOntoWorkAreas(const RECT& place, const std::vector<RECT>& areas);

// The work areas (without the task bar) of the monitors attached now, the primary first.
std::vector<RECT> MonitorWorkAreas();

// BringOntoWorkAreas on the monitors attached now.
RECT BringOntoMonitors(const RECT& place);

// The window's rectangle in screen coordinates as it stands when neither minimized nor
// maximized: what is worth keeping for its next opening.
RECT NormalWindowRect(HWND window);
