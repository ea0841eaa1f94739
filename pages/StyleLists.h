// The style lists: filling them once, showing a word as a selection, composing a word from one.
#pragma once

#include <windows.h>
#include "core/StyleTables.h"

// Adds the table's names to a list, in table order.
void FillStyleList(HWND list, const StyleEntry* table, int count);
// Selects exactly the entries whose value shares a bit with the word, changing only the items
// whose selection differs. The caret, the anchor and the scroll position end as a rebuild of the
// list would leave them (deselecting all, then selecting each entry in table order), and stay as
// they are when the list already shows the word.
void UpdateStyleWord(HWND list, const StyleEntry* table, int count, DWORD word);
// The OR of the selected entries' values; positions outside the table add nothing.
DWORD ComposeStyleWord(const StyleEntry* table, int count, const int* positions,
                       unsigned positionCount);
// Sets GWL_STYLE or GWL_EXSTYLE of the window to the word composed from the list positions.
bool ApplyStyleSelection(HWND window, int index, const int* positions, unsigned count);
