// Asks the hook library inside the target's process whether the target is subclassed.
#pragma once

#include <windows.h>

// Takes the target's answer and gives the state of the Inside page's check box for it:
// BST_CHECKED subclassed, BST_UNCHECKED not, BST_INDETERMINATE when no answer could be had (no
// responder, no answer in time). A target that has just failed to answer is not probed: it
// would only cost the refresh another timeout.
UINT QuerySubclassed(HWND target, bool targetAnswers);
