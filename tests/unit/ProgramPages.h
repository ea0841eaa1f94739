// The program's three pages for unit tests: made as the program makes them, in a hidden main
// dialog of its own template, and read back as a program reads them once Tvix's queue is idle.
#pragma once

#include "core/TrackingState.h"
#include "pages/InfoPages.h"
#include "pages/ShownFields.h"
#include "res/resource.h"
#include <windows.h>
#include <string>

namespace tvixtest {

inline INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

// The hidden main dialog with the pages, showing the target that tracking names, in hexadecimal
// notation; 0 when the dialog could not be made. The caller destroys it.
inline HWND CreateProgramPages(const TrackingState& tracking) {
    HINSTANCE instance = GetModuleHandleA(0);
    HWND mainDlg = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), 0, InertDialogProc, 0);
    if (!mainDlg) return 0;
    ShowWindow(mainDlg, SW_HIDE);
    CreateInfoPages(mainDlg, instance, tracking);
    SetNumberFormat("0x%lx");
    return mainDlg;
}

// The hidden pages are written when the queue is idle; the test's own queue is made idle here.
inline std::string PageField(HWND page, int id) {
    BringPagesUpToDate();
    char text[256] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

inline UINT PageCheck(HWND page, int id) {
    BringPagesUpToDate();
    return IsDlgButtonChecked(page, id);
}

} // namespace tvixtest
