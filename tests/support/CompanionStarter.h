// The 64-bit companion started by a driver as Tvix starts it, for a window of the driver's own.
#pragma once

#include "helper/CompanionProtocol.h"
#include "tests/support/ChildProcess.h"
#include <windows.h>

namespace tvixtest {

// Starts TvixHelper64.exe for the owner window: its process handle inherited, the secret handed
// over an inherited pipe. True once started; the companion then posts its hello to the owner.
bool StartCompanionFor(HWND owner, const unsigned char (&secret)[companionSecretSize],
                       ChildProcess* process);

} // namespace tvixtest
