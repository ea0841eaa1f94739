// The clipboard as a test reads and fills it: its Unicode text, and a text known beforehand.
#pragma once

#include <windows.h>
#include <string>

namespace tvixtest {

// The clipboard's CF_UNICODETEXT, or "" when it holds none; retried while another program has it
// open.
std::wstring ClipboardText();
// Puts the text on the clipboard (a marker the test knows, to see whether a copy replaced it).
bool SetClipboardText(const std::wstring& text);

} // namespace tvixtest
