// Small buffers placed in another window's process, each call opening that process afresh.
#pragma once

#include <windows.h>
#include "Handles.h"

// Allocates committed read-write memory in the window's process and fills it; its address there,
// or 0 on any failure (nothing is left allocated then).
DWORD_PTR RemoteAllocWrite(HWND window, const void* bytes, DWORD size);
// 1 when every byte was read back, else 0.
int RemoteRead(HWND window, DWORD_PTR address, void* bytes, DWORD size);
// Releases the buffer: 1 when released, 0 when the window is gone or its process not opened.
int RemoteFree(HWND window, DWORD_PTR address);

// The window's process, opened only to release buffers there. Unlike the window, the handle goes
// on naming that one process once the window is gone, and keeps its identifier from being given
// to another process while it is held. None when the window is gone or its process cannot be
// opened so.
KernelHandle OpenForRelease(HWND window);
// Releases a buffer in the process the handle names: 1 when it was released.
int RemoteFreeIn(HANDLE process, DWORD_PTR address);
// True when the process the handle names has ended: nothing in it needs releasing any more.
bool ProcessEnded(HANDLE process);
