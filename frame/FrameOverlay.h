// Tvix's own window that shows the selection frame: top-level, topmost, layered and transparent to
// the mouse, a tool window that never takes the focus. Other programs' windows are never drawn on.
#pragma once

#include <windows.h>

// Shows the overlay shaped as the region (in screen pixels), above every other window, without
// activating anything. The overlay is made on first use.
void ShowOverlay(HRGN screenRegion);
void HideOverlay();
// Ends the overlay window; the next ShowOverlay makes it again.
void DestroyOverlay();
// The overlay window, 0 when there is none.
HWND OverlayWindow();
bool OverlayShown();

// Called now and then while the overlay's timer runs.
using OverlayTick = void (*)();
void StartOverlayTicks(OverlayTick tick, UINT periodMs);
void StopOverlayTicks();
