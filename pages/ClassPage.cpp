// The Class page: display only; its style list is filled once when the page is made, and what
// the user selects in it stays only until the next refresh.
#include "PageProcedures.h"
#include "ShownFields.h"
#include "StyleLists.h"
#include "res/resource.h"

INT_PTR CALLBACK ClassPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        FillStyleList(GetDlgItem(page, IDC_CLASS_STYLE_LIST), ClassStyleTable, classStyleCount);
        break;
    case WM_COMMAND:
        if (lParam && LOWORD(wParam) == IDC_CLASS_STYLE_LIST && HIWORD(wParam) == LBN_SELCHANGE)
            ForgetShown(IDC_CLASS_STYLE_LIST);
        break;
    }
    return 0;
}
