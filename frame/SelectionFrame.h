// The black frame that marks the target on screen, shown by Tvix's own overlay window, which
// follows the window it frames; and the wheel's repaint of the whole screen.
#pragma once

#include "FramePlace.h"

// Frames the window (its visible bounds, or its window region's outline) and keeps the frame on
// it while it moves, changes size, hides, shows again or goes. A window that is gone, hidden or
// minimized shows no frame. Nothing is drawn into any window but the overlay.
void DrawSelectionFrame(HWND window);

// The frame leaves the screen at once, and follows no window any more.
void EraseSelectionFrame();

// At exit: the frame goes, and the overlay window with it.
void RemoveSelectionFrame();

// The window the frame follows, 0 for none.
HWND FramedWindow();
// True for the overlay window that shows the frame, which is never a target.
bool IsSelectionFrameWindow(HWND window);

// The frame reads its place from these sources from now on; 0 puts the system's back.
void ReplaceFrameSources(const FrameSources* sources);

// How often the frame checks the one window it follows, for the changes that no window event
// reports (Wine reports none of another process's moves).
constexpr UINT frameCheckPeriodMs = 100;

// Repaints every window on the screen, the wheel's repaint: this thread's windows are erased at
// once, every other window in its own time. Nothing waits for a window whose thread hangs, as
// InvalidateRect on the null window does: under Wine it erases each window by a message sent to
// it and waits for the answer.
void RepaintWholeScreen();
