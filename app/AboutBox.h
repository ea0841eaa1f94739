// The About box that the caption's "?" button opens.
#pragma once

#include <windows.h>

void ShowAboutBox(HWND owner, HINSTANCE instance, DWORD language);
