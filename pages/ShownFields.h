// What the pages show: each field written only when what it shows changes, and a hidden page's
// fields only once that page is shown or the queue is idle.
#pragma once

#include <windows.h>
#include "win32/Reason.h"

// A field's text, a style list's word (by the list's control), the subclass box's check state.
void ShowText(HWND page, int field, const wchar_t* text);
void ShowStyleWord(HWND page, int list, DWORD word);
void ShowCheck(HWND page, int box, UINT state);
// Why a field has no value, in the interface language, in place of one. A field that writes into
// the target stays read-only while it shows a reason (a list disabled and cleared).
void ShowReason(HWND page, int field, Reason reason);
// True while the field stands for a reason, not a value: nothing is written back from it.
bool ShowsReason(int field);

// What the user changed in a field or list is forgotten: the next refresh writes it again.
void ForgetShown(int field);
// True while the pages' fields are being written by the program, not by the user.
bool PagesAreShowing();

// Writes what waits for the page; for the page about to be shown.
void BringPageUpToDate(HWND page);
// Writes what waits for any page; what the queue's idle moments do.
void BringPagesUpToDate();
// The same when a field has waited too long already: for a queue that is never idle.
void BringPagesUpToDateIfLate();
