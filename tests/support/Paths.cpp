// Implementation of the paths.
#include "Paths.h"
#include <windows.h>

namespace tvixtest {

// The folder is cut from the running program's own path, so the result does not depend on the
// current directory. The cut drops the last separator too: C:\b\tests\t.exe gives C:\b\tests, and
// the paths built on it add their own backslash.
std::string TestDirectory() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(0, path, MAX_PATH);
    std::string full(path, length);
    return full.substr(0, full.find_last_of("\\/"));
}

std::string BinDirectory() {
    return TestDirectory() + "\\..\\bin";
}

std::string TvixExePath() {
    return BinDirectory() + "\\Tvix.exe";
}

std::string HookLibraryPath() {
    return BinDirectory() + "\\TvixHook.dll";
}

std::string CompanionExePath() {
    return BinDirectory() + "\\TvixHelper64.exe";
}

std::string FixtureExePath() {
    return TestDirectory() + "\\..\\tests\\tvix_fixture.exe";
}

std::string Fixture64ExePath() {
    return TestDirectory() + "\\..\\tests\\tvix_fixture64.exe";
}

} // namespace tvixtest
