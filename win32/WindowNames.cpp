// What the system keeps of a window's name, read without sending it anything.
#include "WindowNames.h"

std::wstring ClassNameOf(HWND window) {
    wchar_t name[256];
    int length = window ? GetClassNameW(window, name, 256) : 0;
    return std::wstring(name, length > 0 ? length : 0);
}

std::wstring StoredWindowText(HWND window) {
    wchar_t text[512];
    int length = window ? InternalGetWindowText(window, text, 512) : 0;
    return std::wstring(text, length > 0 ? length : 0);
}
