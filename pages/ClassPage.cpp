// The Class page: display only; its style list is filled once when the page is made.
#include "PageProcedures.h"
#include "StyleLists.h"
#include "res/resource.h"

INT_PTR CALLBACK ClassPageProc(HWND page, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG)
        FillStyleList(GetDlgItem(page, IDC_CLASS_STYLE_LIST), ClassStyleTable, classStyleCount);
    return 0;
}
