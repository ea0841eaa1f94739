// A secret handed to a child process through an inherited handle, never on its command line: a
// pipe whose read end the child inherits and whose write end holds nothing but the secret.
#pragma once

#include <windows.h>
#include "Handles.h"

// Makes the pipe, writes the secret into it and closes the writing end; the reading end, made
// inheritable, goes in *readEnd for the child to inherit (the parent closes its own copy once the
// child has started). False, with nothing left open, when that failed.
bool HandSecret(const void* secret, DWORD size, KernelHandle* readEnd);
// The child's side: reads exactly size bytes from the inherited handle and closes it.
bool TakeHandedSecret(HANDLE readEnd, void* secret, DWORD size);
