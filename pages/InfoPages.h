// The tab control's four information pages: their creation, tab switching and the refresh that
// fills them from the tracked target.
#pragma once

#include <windows.h>
#include "core/TrackingState.h"

struct InfoPageHandles {
    HWND tab;
    HWND interfacePage;
    HWND insidePage;
    HWND classPage;
    HWND processPage;
};

// Creates the tab items (unlabelled) and the four pages in the main dialog and shows the
// Interface page. The pages show and edit the target that tracking names.
void CreateInfoPages(HWND mainDlg, HINSTANCE instance, const TrackingState& tracking);
const InfoPageHandles& InfoPages();
// The main dialog's TCN_SELCHANGE: hides the old page and shows the one picked, brought up to
// date first.
void ShowSelectedPage();
// The page shown now; the others' fields are written once they are shown or the queue is idle.
HWND ShownPage();
// The notation of the numbers the pages show and the user-data field reads ("%ld" or "0x%lx");
// it shows from the next refresh.
void SetNumberFormat(const char* format);
// Fills every field of all four pages from the target. A target whose thread has just failed to
// answer is not waited on again: its text shows empty and it is not probed.
void RefreshWindowInfo();
// For a thread that answers again after it did not: if the last refresh went without its answers
// and the target is still the same window of that thread, refreshes once more.
void RefreshAfterAnswer(DWORD thread);
