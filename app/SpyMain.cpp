// Tvix's entry: runs the main dialog modally and ends the process with exit code 0.
#include "MainDialog.h"
#include "SpyState.h"
#include "res/resource.h"

[[noreturn]] void SpyMain() {
    spyState.hInstance = GetModuleHandleA(0);
    DialogBoxParamA(spyState.hInstance, MAKEINTRESOURCEA(IDD_MAIN), 0, MainDlgProc, 0);
    ExitProcess(0);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SpyMain();
}
