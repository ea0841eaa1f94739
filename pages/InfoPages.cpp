// Creation of the tab items and pages, tab switching, and the display-only Class page.
#include "InfoPages.h"
#include "app/SpyState.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {

HWND CreateHiddenPage(int templateId, DLGPROC procedure) {
    HWND page = CreateDialogParamA(spyState.hInstance, MAKEINTRESOURCEA(templateId),
                                   spyState.hMainDlg, procedure, 0);
    ShowWindow(page, SW_HIDE);
    return page;
}

} // namespace

void CreateInfoPages() {
    SpyState& s = spyState;
    s.hTab = GetDlgItem(s.hMainDlg, IDC_TAB);
    for (int i = 0; i < 3; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = 0;
        SendMessageA(s.hTab, TCM_INSERTITEMA, i, (LPARAM)&item);
    }
    s.currentTab = 0;
    SendMessageA(s.hTab, TCM_SETCURSEL, s.currentTab, 0);

    s.hPageInterface = CreateHiddenPage(IDD_PAGE_INTERFACE, InterfacePageProc);
    s.hCurrentPage = s.hPageInterface;
    s.hPageInside = CreateHiddenPage(IDD_PAGE_INSIDE, InsidePageProc);
    s.hPageClass = CreateHiddenPage(IDD_PAGE_CLASS, ClassPageProc);
    ShowWindow(s.hCurrentPage, SW_SHOW);
}

void ShowSelectedPage() {
    SpyState& s = spyState;
    ShowWindow(s.hCurrentPage, SW_HIDE);
    s.currentTab = (int)SendMessageA(s.hTab, TCM_GETCURSEL, 0, 0);
    switch (s.currentTab) {
    case 1: s.hCurrentPage = s.hPageInside; break;
    case 2: s.hCurrentPage = s.hPageClass; break;
    default: s.hCurrentPage = s.hPageInterface; break;
    }
    SetWindowPos(s.hCurrentPage, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}

INT_PTR CALLBACK ClassPageProc(HWND page, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG)
        FillStyleList(GetDlgItem(page, IDC_CLASS_STYLE_LIST), ClassStyleTable, classStyleCount);
    return 0;
}
