// Keyboard chords of the main dialog (Ctrl+C, Ctrl+Shift+C, ...), pressed in it or in any page.
#pragma once

#include <windows.h>

// One chord and the command it gives the main dialog. When the main dialog has a control with the
// command's identifier, the chord clicks it: WM_COMMAND(BN_CLICKED) with the control's handle, as
// a mouse click would. Otherwise it is an accelerator: WM_COMMAND with notification code 1 and no
// control handle.
struct MainKey {
    UINT virtualKey;
    bool ctrl;
    bool shift;
    WORD command;
};

// The chords, in the order they are matched; the first that fits wins.
const MainKey* MainKeyTable(int* count);

// Watches the keys that reach the main dialog or its pages, on the calling thread only (the
// dialog's own), and posts each chord's command to the dialog; the key itself goes no further.
// Keys pressed in other windows of the thread (the Options dialog, a message box) are untouched.
void StartMainKeys(HWND mainDialog);
void StopMainKeys();

// The chord a key press with these modifier states gives, or 0 (Alt held: never a chord).
WORD MainKeyCommand(UINT virtualKey, bool ctrl, bool shift, bool alt);
