// Tooltips for the pages' fields: a field whose text is wider than the field (a long path, the
// reason a value is missing) shows its whole text while the mouse rests on it.
#pragma once

#include <windows.h>

// One tooltip for every edit field of the pages (the one made before goes).
void AttachFieldTips(HWND mainDlg, const HWND* pages, int pageCount);
// The field's text has changed: its tip is the text when it does not fit, else none.
void UpdateFieldTip(HWND field, const wchar_t* text);
// The tooltip, for the tests that read it.
HWND FieldTipsWindow();
