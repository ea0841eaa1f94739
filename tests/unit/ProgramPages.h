// The program's three pages for unit tests: made as the program makes them, in a hidden main
// dialog of its own template, and read back.
#pragma once

#include "app/SpyState.h"
#include "pages/InfoPages.h"
#include "res/resource.h"
#include <windows.h>
#include <cstring>
#include <string>

namespace tvixtest {

inline INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// Sets hInstance, hMainDlg, the pages and a hexadecimal notation; false when the dialog could not
// be made. The caller destroys hMainDlg.
inline bool CreateProgramPages() {
    spyState.hInstance = GetModuleHandleA(0);
    spyState.hMainDlg =
        CreateDialogParamA(spyState.hInstance, MAKEINTRESOURCEA(IDD_MAIN), 0, InertDialogProc, 0);
    if (!spyState.hMainDlg) return false;
    ShowWindow(spyState.hMainDlg, SW_HIDE);
    CreateInfoPages();
    std::strcpy(spyState.numberFormat, "0x%lx");
    return true;
}

inline std::string PageField(HWND page, int id) {
    char text[256] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

} // namespace tvixtest
