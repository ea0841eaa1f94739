// Creation of the tab items and pages, and tab switching.
#include "InfoPages.h"
#include "FieldTips.h"
#include "PageContext.h"
#include "PageProcedures.h"
#include "ShownFields.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {

struct PageSet {
    InfoPageHandles handles;
    const TrackingState* tracking;
    int currentTab; // 0 Interface, 1 Inside, 2 Class, 3 Process
    HWND currentPage;
};

// Zero until CreateInfoPages runs, which is what Tracked tests for.
PageSet pageSet;
const TrackingState noTarget = {};

HWND CreateHiddenPage(HWND mainDlg, HINSTANCE instance, int templateId, DLGPROC procedure) {
    HWND page = CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), mainDlg, procedure, 0);
    ShowWindow(page, SW_HIDE);
    return page;
}

} // namespace

// Before the pages exist this gives an all-zero state, so callers can read a null target without
// checking for a missing one.
const TrackingState& Tracked() {
    return pageSet.tracking ? *pageSet.tracking : noTarget;
}

void CreateInfoPages(HWND mainDlg, HINSTANCE instance, const TrackingState& tracking) {
    PageSet& p = pageSet;
    p.tracking = &tracking;
    p.handles.tab = GetDlgItem(mainDlg, IDC_TAB);
    for (int i = 0; i < 4; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = 0;
        SendMessageA(p.handles.tab, TCM_INSERTITEMA, i, (LPARAM)&item);
    }
    p.currentTab = 0;
    SendMessageA(p.handles.tab, TCM_SETCURSEL, p.currentTab, 0);

    p.handles.interfacePage =
        CreateHiddenPage(mainDlg, instance, IDD_PAGE_INTERFACE, InterfacePageProc);
    p.currentPage = p.handles.interfacePage;
    p.handles.insidePage = CreateHiddenPage(mainDlg, instance, IDD_PAGE_INSIDE, InsidePageProc);
    p.handles.classPage = CreateHiddenPage(mainDlg, instance, IDD_PAGE_CLASS, ClassPageProc);
    p.handles.processPage = CreateHiddenPage(mainDlg, instance, IDD_PAGE_PROCESS, ProcessPageProc);
    ShowWindow(p.currentPage, SW_SHOW);
    const HWND pages[] = {p.handles.interfacePage, p.handles.insidePage, p.handles.classPage,
                          p.handles.processPage};
    AttachFieldTips(mainDlg, pages, 4);
}

const InfoPageHandles& InfoPages() {
    return pageSet.handles;
}

HWND ShownPage() {
    return pageSet.currentPage;
}

void ShowSelectedPage() {
    PageSet& p = pageSet;
    ShowWindow(p.currentPage, SW_HIDE);
    p.currentTab = (int)SendMessageA(p.handles.tab, TCM_GETCURSEL, 0, 0);
    switch (p.currentTab) {
    case 1: p.currentPage = p.handles.insidePage; break;
    case 2: p.currentPage = p.handles.classPage; break;
    case 3: p.currentPage = p.handles.processPage; break;
    default: p.currentPage = p.handles.interfacePage; break;
    }
    BringPageUpToDate(p.currentPage);
    SetWindowPos(p.currentPage, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}
