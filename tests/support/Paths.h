// Where the test programs find what they run: their own folder, Tvix's deliverables, the fixtures.
#pragma once

#include <windows.h>
#include <string>

namespace tvixtest {

std::string TestDirectory();    // where the running test program lives
std::string BinDirectory();     // build/bin, where Tvix.exe and TvixHook.dll are
std::string TvixExePath();      // build/bin/Tvix.exe
std::string HookLibraryPath();  // build/bin/TvixHook.dll
std::string CompanionExePath(); // build/bin/TvixHelper64.exe, the 64-bit companion
std::string FixtureExePath();   // tvix_fixture.exe beside the tests
std::string Fixture64ExePath(); // tvix_fixture64.exe, its 64-bit build of the bitness scenario

} // namespace tvixtest
