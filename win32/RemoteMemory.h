// Small buffers placed in another window's process, each call opening that process afresh.
#pragma once

#include <windows.h>

// Allocates committed read-write memory in the window's process and fills it; its address there,
// or 0 on any failure (nothing is left allocated then).
DWORD_PTR RemoteAllocWrite(HWND window, const void* bytes, DWORD size);
// 1 when every byte was read back, else 0.
int RemoteRead(HWND window, DWORD_PTR address, void* bytes, DWORD size);
// Releases the buffer: 1 once the process was opened, 0 when it was not found or not opened.
int RemoteFree(HWND window, DWORD_PTR address);
