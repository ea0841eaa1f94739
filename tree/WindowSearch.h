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
bool QueryMatches(const WindowQuery& query, HWND window, const WindowFacts& facts);

// Every window of the desktop in the tree's order: each top-level window followed by its
// descendants, then the message-only windows with theirs.
std::vector<HWND> WindowsInTreeOrder();

// The first window after the one given (0: from the top) in the tree's order that matches, going
// round past the end; hidden windows only when asked. 0 when none does.
HWND FindNextWindow(const WindowQuery& query, HWND after, bool hiddenToo,
                    const std::function<WindowFacts(HWND)>& factsOf);
