// Which bitness processes have: whether this 32-bit program runs on 64-bit Windows, and whether a
// window belongs to a 32-bit or a 64-bit process.
#pragma once

#include <windows.h>

enum class Bitness { Unknown, Bits32, Bits64 };

// True when this 32-bit program runs on 64-bit Windows (under WoW64).
bool RunsOn64BitWindows();
// The bitness of the window's process. On 32-bit Windows every process is 32-bit. On 64-bit
// Windows a process that cannot be opened to ask, or no window, has an unknown bitness.
Bitness BitnessOf(HWND window);
