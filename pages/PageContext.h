// What the pages' own files share: the tracked target, the number notation, and the write-backs
// of the fields that change the target (what the fields show is ShownFields.h).
#pragma once

#include <windows.h>
#include "core/TrackingState.h"

// The tracking state the pages were created with.
const TrackingState& Tracked();
// "%ld" or "0x%lx"; empty before the first SetNumberFormat.
const char* NumberFormat();

// Handles, procedures, identifiers, user data, extra words and style words take the notation.
void ShowNumber(HWND page, int field, DWORD value);
// Sizes unsigned, coordinates signed, always decimal (as SetDlgItemInt writes them).
void ShowDecimal(HWND page, int field, DWORD value, bool isSigned);

// Ends a text that a buffer of capacity characters may have cut short at a whole character: a
// high surrogate left last, without its pair, is dropped.
void EndAtWholeCharacter(wchar_t* text, int capacity);

// What a change of the width or height field writes into the target.
void WriteSizeBack(HWND page, int field);
// What a change of the X or Y field writes into the target (only while frozen).
void WritePositionBack(HWND page, int field);
