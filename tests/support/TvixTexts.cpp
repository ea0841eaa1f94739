// Implementation of Tvix's texts.
#include "TvixTexts.h"
#include <cstdio>

namespace tvixtest {

// Formats values with fixed buffers and printf patterns, and converts wide text to UTF-8; handles
// go through the same hexadecimal form as plain numbers.
std::string HexText(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", (unsigned long)value);
    return text;
}

std::string DecimalText(DWORD value) {
    char text[16];
    // The signed cast makes 0xFFFFFFFF read as -1.
    std::snprintf(text, sizeof text, "%ld", (long)(LONG)value);
    return text;
}

std::string HandleText(HWND window) {
    // Keeps only the low 32 bits of the handle.
    return HexText((DWORD)(DWORD_PTR)window);
}

std::string ColourText(COLORREF c) {
    char text[64];
    std::snprintf(text, sizeof text, "R: %d; G: %d; B: %d;", GetRValue(c), GetGValue(c),
                  GetBValue(c));
    return text;
}

std::string Utf8(const std::wstring& text) {
    // The first call only measures; an empty text gives 0 and skips the second.
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), 0, 0, 0, 0);
    std::string bytes(length, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], length, 0, 0);
    return bytes;
}

} // namespace tvixtest
