// Texts as Tvix writes them, to hold against what its controls show: numbers in its two
// notations, handles and colours; and wide texts in UTF-8, the form every text read is compared in.
#pragma once

#include <windows.h>
#include <string>

namespace tvixtest {

// A 32-bit value as the pages write it in hexadecimal ("0x%lx") and in decimal ("%ld").
std::string HexText(DWORD value);
std::string DecimalText(DWORD value);
// A window handle as the pages write it in hexadecimal notation.
std::string HandleText(HWND window);
// The colour under the cursor as the Inside page writes it.
std::string ColourText(COLORREF colour);
// A wide text in UTF-8, so that it compares with the sources' literals in any script.
std::string Utf8(const std::wstring& text);

} // namespace tvixtest
