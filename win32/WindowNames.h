// What the system keeps of a window's name, read without sending it anything.
#pragma once

#include <windows.h>
#include <string>

// The window's class name ("" for no window).
std::wstring ClassNameOf(HWND window);
// The window's text as the system keeps it (InternalGetWindowText: never sent, so a window whose
// thread hangs cannot hold Tvix), at most 511 characters; "" for no window.
std::wstring StoredWindowText(HWND window);
