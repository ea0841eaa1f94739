// Tvix's Options dialog driven from outside: found, opened and closed with clicks or by messages,
// its check boxes, hot-key control and language combo box used as a user uses them.
#pragma once

#include "TvixDriver.h"
#include <windows.h>
#include <vector>

namespace tvixtest {

// Tvix's Options dialog (the top-level dialog of the process with the hot-key control), or 0.
HWND FindOptionsDialog(DWORD processId);
// Clicks the Options button and waits for the dialog.
HWND OpenOptions(const Tvix& tvix);
// Clicks the Options button by a message (see PostClick) and waits for the dialog.
HWND OpenOptionsByMessage(const Tvix& tvix);
// Clicks a check box or radio button of the dialog until its check state differs from before.
bool ClickCheck(HWND dialog, int id);
// Clicks a button of the dialog until the dialog is gone.
bool ClickClosing(HWND dialog, int id);
// Clicks a button of the dialog by a message and waits until the dialog is gone.
bool PostClickClosing(HWND dialog, int id);
// The hot key the dialog's hot-key control shows, as HKM_GETHOTKEY gives it.
DWORD HotKeyShown(HWND options);
// Clicks the dialog's hot-key control and presses the keys (all down, then up).
void TypeHotKey(HWND options, const std::vector<WORD>& chord);
// Picks an entry of the language combo box with a click and the arrow keys.
void PickLanguage(HWND options, int index);

} // namespace tvixtest
