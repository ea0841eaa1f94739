// Starting the companion as Tvix starts it.
#include "CompanionStarter.h"
#include "Paths.h"
#include "companion/CompanionStartup.h"

namespace tvixtest {

bool StartCompanionFor(HWND owner, const unsigned char (&secret)[companionSecretSize],
                       ChildProcess* process) {
    CompanionStartup handed;
    if (!PrepareCompanionStartup(owner, secret, &handed)) return false;
    // The arguments are hexadecimal numbers: ASCII.
    std::string arguments(handed.arguments.begin(), handed.arguments.end());
    return process->Start(CompanionExePath(), arguments, true);
}

} // namespace tvixtest
