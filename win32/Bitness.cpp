// Which bitness processes have: whether Tvix runs under WoW64, and a window's process's, from
// what is known of that process.
#include "Bitness.h"
#include "ProcessFacts.h"

bool RunsOn64BitWindows() {
    static const bool wow64 = [] {
        BOOL answer = FALSE;
        return IsWow64Process(GetCurrentProcess(), &answer) && answer;
    }();
    return wow64;
}

Bitness BitnessOf(HWND window) {
    Fact<Bitness> bitness = ReadWindowProcessFacts(window).bitness;
    return bitness.Known() ? bitness.value : Bitness::Unknown;
}
