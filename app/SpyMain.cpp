// Tvix's entry: runs the main dialog modally and ends the process with exit code 0.
#include "MainDialog.h"

[[noreturn]] void SpyMain() {
    // Neither the command line nor the environment is read.
    RunMainDialog(GetModuleHandleA(0));
    ExitProcess(0);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SpyMain();
}
