// What a field of the pages shows, as text to copy: an edit's text, a style list's selected flag
// names joined as C writes them, the subclass box's state in words.
#pragma once

#include <windows.h>
#include <string>

// True for the windows that show a value: edits, list boxes and check boxes.
bool IsValueField(HWND window);
bool IsEditField(HWND window);
// The whole value the field shows.
std::wstring FieldValue(HWND field, DWORD language);
// What Copy takes from the field: the part of an edit's text the user selected, if any, else the
// whole value; "0" for a style list with no flag selected.
std::wstring ValueToCopy(HWND field, DWORD language);
// A list's selected items in list order, joined by " | " ("" when none is selected).
std::wstring SelectedNames(HWND list);
