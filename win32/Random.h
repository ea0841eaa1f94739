// Unpredictable bytes from the system's generator, for serials and secrets another process must
// not guess.
#pragma once

#include <windows.h>

// Fills the buffer; false when the system's generator could not be had.
bool RandomBytes(void* buffer, DWORD size);
