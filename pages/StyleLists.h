// The style lists: filling them once, showing a word as a selection, composing a word from one.
#pragma once

#include <windows.h>
#include "core/StyleTables.h"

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
