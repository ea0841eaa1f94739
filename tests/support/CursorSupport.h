// Cursor moves that have settled everywhere before the next input, for tests whose program asks
// for the cursor's position itself (GetCursorPos) instead of taking it from the message.
#pragma once

#include <windows.h>

namespace tvixtest {

// Under Wine's virtual desktop each move of the pointer is reported back as input twice more:
// at once by the desktop's process with the position the cursor came from, and by the process
// whose window is under the cursor with the new position, once its thread is idle. Whichever
// comes last wins, so a plain move sometimes leaves the cursor where it was. These moves wait
// for both reports and then put the cursor on the point once more (which moves nothing when it
// is there already); false when the cursor is not on the point in the end.
bool MoveCursorSteady(int x, int y, DWORD timeoutMs = 2000);
bool MoveCursorSteadyTo(HWND window); // the centre of its window rectangle
// A steady move to the window's centre, then a left click there.
bool ClickSteady(HWND window);

} // namespace tvixtest
