// The real mouse, driven with SendInput: cursor moves that Wine does not undo, presses, clicks.
#pragma once

#include <windows.h>
#include <functional>

namespace tvixtest {

// Moves the real cursor. A settled move waits until the programs concerned have reported the
// move back (under Wine a late report can otherwise move the cursor back, or land between a
// button's press and release); true when the cursor is on the point in the end.
bool MoveCursor(int x, int y, bool settle = true);
// Moves the cursor and waits until it stays at the point (Wine briefly puts it back where it was).
void MoveCursorSteadily(int x, int y);
// Puts the cursor in the desktop's bottom-right corner, where no test window lies: a window that
// appears under the cursor gets crossing events that can arrive late with a stale position.
void ParkCursor();
bool MoveCursorTo(HWND window); // the centre of its window rectangle
// Moves the real cursor as a mouse at 125 Hz does: a step every 8 ms, `pixelsPerStep` along the
// line from `from` to `to` and back again, for the time given; no step waits for any report.
// `onStep` hears each step's time (NowMs) and point.
void Glide(POINT from, POINT to, DWORD milliseconds, int pixelsPerStep,
           const std::function<void(double atMs, POINT point)>& onStep = nullptr);

void LeftDown();
void LeftUp();
void LeftClick();
// A press and a release that both carry the point, so that they land there even if the cursor
// has snapped away in between.
void PressAndReleaseAt(int x, int y);
void ClickAt(int x, int y);
// A right-button press and release at the point, once the cursor stays there.
void RightClickAtSteadily(int x, int y);
void ClickWindow(HWND window);
// Clicks the point, or the centre of the window, once the cursor stays there.
void ClickAtSteadily(int x, int y);
void ClickSteadily(HWND window);

} // namespace tvixtest
