// Starting the companion as Tvix starts it.
#include "CompanionStarter.h"
#include "Paths.h"
#include "win32/HandedSecret.h"
#include "win32/Handles.h"
#include <cstdio>

namespace tvixtest {

bool StartCompanionFor(HWND owner, const unsigned char (&secret)[companionSecretSize],
                       ChildProcess* process) {
    HANDLE self = 0;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                         SYNCHRONIZE, TRUE, 0))
        return false;
    KernelHandle inherited(self);
    KernelHandle secretReader;
    if (!HandSecret(secret, companionSecretSize, &secretReader)) return false;
    char arguments[128];
    std::snprintf(arguments, sizeof arguments, "--owner %llx --parent %lx --secret %lx",
                  WideWindowHandle(owner), (unsigned long)(ULONG_PTR)self,
                  (unsigned long)(ULONG_PTR)secretReader.get());
    return process->Start(CompanionExePath(), arguments, true);
}

} // namespace tvixtest
