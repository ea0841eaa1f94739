// Small buffers placed in another window's process, each call opening that process afresh.
#pragma once

#include <windows.h>
#include "Handles.h"

// Allocates committed read-write memory in the window's process and fills it; its address there,
// or 0 on any failure (nothing is left allocated then).
DWORD_PTR RemoteAllocWrite(HWND window, const void* bytes, DWORD size);
// The same at an address below 2 GB that was asked for and given exactly, for a 64-bit process:
// this 32-bit program sees memory there through 32-bit addresses, which a placement anywhere else
// could cut (the allocation would be lost and a write land elsewhere), and a 64-bit receiver takes
// one at or above 2 GB sign-extended. Where the last one lay in the process is tried first.
DWORD_PTR RemoteAllocWriteLow(HWND window, const void* bytes, DWORD size);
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
