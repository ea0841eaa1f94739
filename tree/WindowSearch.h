// Finding a window of the desktop by what the find box holds: its handle in hexadecimal (with or
// without 0x) or decimal, or a part of its text, class or program name, in any case.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

struct WindowQuery {
    std::wstring part; // lower case; empty matches nothing
    bool hexValid = false;
    DWORD hexValue = 0;
    bool decimalValid = false;
    DWORD decimalValue = 0;
};

WindowQuery ParseWindowQuery(const std::wstring& typed);

// What a line shows of a window, for the search to look at.
struct WindowFacts {
    std::wstring text;
    std::wstring className;
    std::wstring program;
};
// The handle the query names, in either notation (its low 32 bits: all a handle has, also a
// 64-bit program's).
bool HandleMatches(const WindowQuery& query, HWND window);
// A part of the text, class or program name.
bool FactsMatch(const WindowQuery& query, const WindowFacts& facts);

// Every window of the desktop in the tree's order: each top-level window followed by its
// descendants, then the message-only windows with theirs.
std::vector<HWND> WindowsInTreeOrder();

// The window whose handle the query names, if one does, hidden or not; otherwise the first window
// after the one given (0: from the top) in the tree's order, going round past the end, whose
// facts match: hidden windows only when asked, and none of the process passed over (Tvix's own,
// whose fields echo the target's text and the query itself). 0 when none does.
HWND FindNextWindow(const WindowQuery& query, HWND after, bool hiddenToo, DWORD passedOver,
                    const std::function<WindowFacts(HWND)>& factsOf);
