// Calls of system libraries that not every Windows has, found at run time in the system folder.
#include "SystemCalls.h"

HMODULE SystemLibrary(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (!length || length + 1 + lstrlenW(name) >= MAX_PATH) return 0;
    path[length] = L'\\';
    lstrcpyW(path + length + 1, name);
    return LoadLibraryW(path);
}
