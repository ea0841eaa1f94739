// The tab control's three information pages, their refresh from the target, and their editing.
#pragma once

#include <windows.h>
#include "StyleTables.h"

// Creates the tab items (unlabelled) and the three pages; shows the Interface page.
void CreateInfoPages();
// The main dialog's TCN_SELCHANGE: hides the old page and shows the one picked.
void ShowSelectedPage();
// Fills every field of all three pages from the target.
void RefreshWindowInfo();
// The refresh rewrites a field only when its text changes; a field the user edits is forgotten,
// so that the next refresh writes the target's value into it again.
void ForgetShownText(int field);
// What a change of the width, height, X or Y field writes into the target.
void WriteBackField(HWND page, int field);

INT_PTR CALLBACK InterfacePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK InsidePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ClassPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// Adds the table's names to a list, in table order.
void FillStyleList(HWND list, const StyleEntry* table, int count);
// Selects exactly the entries whose value shares a bit with the word, with redrawing off.
void ShowStyleWord(HWND list, const StyleEntry* table, int count, DWORD word);
// ShowStyleWord, unless the list already shows exactly the word's selection.
void UpdateStyleWord(HWND list, const StyleEntry* table, int count, DWORD word);
// The OR of the selected entries' values; positions outside the table add nothing.
DWORD ComposeStyleWord(const StyleEntry* table, int count, const int* positions,
                       unsigned positionCount);
// Sets GWL_STYLE or GWL_EXSTYLE of the window to the word composed from the list positions.
void ApplyStyleSelection(HWND window, int index, const int* positions, unsigned count);
