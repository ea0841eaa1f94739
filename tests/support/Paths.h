// Where the test programs find what they run: their own folder, Tvix's deliverables, the fixture.
#pragma once

#include <windows.h>
#include <string>

namespace tvixtest {

std::string TestDirectory();   // where the running test program lives
std::string BinDirectory();    // build/bin, where Tvix.exe and TvixHook.dll are
std::string TvixExePath();     // build/bin/Tvix.exe
std::string HookLibraryPath(); // build/bin/TvixHook.dll
std::string FixtureExePath();  // tvix_fixture.exe beside the tests

} // namespace tvixtest
