// Asks the hook library inside the target's process whether the target is subclassed.
#pragma once

#include <windows.h>

// Takes the answer when the target gave one in time, and gives the state of the Inside page's
// check box for the last answer: BST_CHECKED, BST_INDETERMINATE or BST_UNCHECKED. A target that
// has just failed to answer is not probed: it would only cost the refresh another timeout.
UINT QuerySubclassed(HWND target, bool targetAnswers);
