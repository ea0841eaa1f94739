// Asks the hook library inside the target's process whether the target is subclassed.
#pragma once

#include <windows.h>

// Takes the answer when the target gave one in time and shows the last answer in the Inside
// page's check box. A target that has just failed to answer is not probed: it would only cost the
// refresh another timeout.
void QuerySubclassed(HWND insidePage, HWND target, bool targetAnswers);
