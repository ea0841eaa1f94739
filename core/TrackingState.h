// What target tracking decides and the rest of the program acts on: the target, the window framed
// last, and whether the target follows the cursor.
#pragma once

#include <windows.h>

struct TrackingState {
    LONG spying; // 1 the target follows the cursor, 0 frozen
    HWND target; // the window the pages show and the page edits and the panel act on
    HWND framed; // the target at the last refresh while spying, framed or not
};
