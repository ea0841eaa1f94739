// What the 64-bit companion is started with: the handles it inherits and the arguments naming
// them, made the same way by Tvix and by whoever else starts one for a window of its own.
#pragma once

#include <windows.h>
#include "helper/CompanionProtocol.h"
#include "win32/Handles.h"
#include <string>

struct CompanionStartup {
    KernelHandle self;         // this process, SYNCHRONIZE only: the companion ends with it
    KernelHandle secretReader; // the pipe that holds the secret
    std::wstring arguments;    // "--owner <hex> --parent <hex> --secret <hex>"
};

// Both handles made inheritable for the companion, which must be started with handle inheritance;
// they are closed with the object once it has started. False when either could not be made.
bool PrepareCompanionStartup(HWND owner, const unsigned char (&secret)[companionSecretSize],
                             CompanionStartup* startup);
