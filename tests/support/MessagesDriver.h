// Tvix's Messages window driven from outside: opened from the main dialog, its scope picked, its
// lines copied with Ctrl+A and Ctrl+C and read back from the clipboard as a user would paste them.
#pragma once

#include "TvixDriver.h"
#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

// One copied line, split at its tabs (UTF-8).
using CopiedLine = std::vector<std::string>;

// Clicks the main dialog's Messages button and waits for a new Messages window of Tvix's; 0 when
// none came.
HWND OpenMessagesFromButton(const Tvix& tvix);
// The visible Messages windows of the process.
std::vector<HWND> MessagesWindows(DWORD tvixProcess);
// Picks the scope (0 window, 1 with children, 2 whole thread) as the combo box would, and clears
// the lines.
void PickScope(HWND messages, int scope);
void ClearLines(HWND messages);
// Selects every line and copies it: the copied text's lines without the header, once a line
// satisfies `until` (or the time is up).
std::vector<CopiedLine> CopyAllLines(HWND messages, bool (*until)(const CopiedLine& line) = nullptr,
                                     DWORD timeoutMs = 10000);
// The copied header line.
CopiedLine CopiedHeader(HWND messages);
// The status line under the list.
std::string MessagesStatus(HWND messages);
// Under Wine a thread's WH_CALLWNDPROCRET hook hears 0 for the result of a message sent from
// another process (the sender has had its answer by then); Windows gives the procedure's result.
bool ResultsOfOtherProcessesSendsShown();
// Closes the window with its caption's close button, as a message would.
void CloseMessages(HWND messages);

} // namespace tvixtest
