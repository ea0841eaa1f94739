// The black frame that marks the target on screen, and its removal.
#pragma once

#include <windows.h>

constexpr int frameWidth = 5;
constexpr COLORREF frameColor = RGB(0, 0, 0);

// Paints a frame of frameWidth pixels along the window's edge, or its window region's outline,
// and remembers the window until the next erase.
void DrawSelectionFrame(HWND window);

// RedrawWindow flags that repaint a window with its frame and all its children.
constexpr UINT frameRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;

// Erases the frame left on a window when the target moves on, and any other frame drawn since the
// last erase: redraws the window's rectangle in its parent (on the desktop for a top-level window,
// an owned pop-up included) with the windows in it, and nothing beyond.
void EraseSelectionFrame(HWND framed);

// Repaints every window on the screen, the wheel's repaint: this thread's windows are erased at
// once, every other window in its own time. Nothing waits for a window whose thread hangs, as
// InvalidateRect on the null window does: under Wine it erases each window by a message sent to
// it and waits for the answer.
void RepaintWholeScreen();

// Removes the frame last drawn, at exit or when frames are turned off: the framed window and the
// target, if that differs, are redrawn with their frames; with none framed, the whole screen.
void RemoveLastFrame(HWND framed, HWND target);
