// How the main dialog follows the hook's notifications: the target, the frame and the latches.
#pragma once

#include <windows.h>
#include "core/Settings.h"
#include "core/TrackingState.h"

// The state tracking owns; the pages and the panel read it.
const TrackingState& Tracking();
// Begins tracking with no target, spying or frozen, under the settings given (read on every
// notification: the frame and self-spying settings act from the next one).
void StartTracking(const Settings& settings, LONG spying);
// The Hook button and the hot key: spying on or off. Neither the target nor the framed window
// changes.
void FlipSpying();

// 1 when both windows exist and belong to one process, else 0.
int SameProcess(HWND a, HWND b);

// The WM_HOOKNOTIFY branch of the main dialog: window under the cursor, mouse message.
// Returns 1 for the mouse wheel while spying, else 0.
LRESULT OnHookNotify(HWND dialog, HWND window, UINT mouseMessage);

// Makes the window the target as a choice made in Tvix (the tree), with tracking already frozen:
// the old frame erased, the pages refreshed, the new target framed and its latches shown.
void ChooseTarget(HWND window);

// Removes the frame from the screen (when frames are turned off).
void RemoveTrackedFrame();
