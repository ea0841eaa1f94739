// Putting text on the clipboard: every call checked, the clipboard never left open.
#pragma once

#include <windows.h>
#include <string>

enum class ClipboardResult {
    Copied,
    Busy,   // another program held the clipboard open all the while
    Failed, // the clipboard was opened but would not take the text
};

// Puts the text on the clipboard as CF_UNICODETEXT, owned by the window. A clipboard that another
// program holds open is asked again every few milliseconds, for at most patienceMs.
ClipboardResult PutClipboardText(HWND owner, const std::wstring& text, DWORD patienceMs = 300);
