// Calls of system libraries that not every Windows has, found at run time in the system folder
// alone (a library of that name elsewhere on the search path is never loaded).
#pragma once

#include <windows.h>

// A library of the system folder, loaded and kept (each call adds a reference); 0 when missing.
HMODULE SystemLibrary(const wchar_t* name);

// A call of a system library; 0 where the system lacks it. Callers keep it in a static.
template <typename Call> Call SystemCall(const wchar_t* library, const char* name) {
    HMODULE module = SystemLibrary(library);
    return module ? (Call)(void*)GetProcAddress(module, name) : Call();
}
