// The pointer-sized words of the target that the pages show: its window procedure, its user data
// and the first words of its window's and its class's extra memory. A 32-bit window's are read
// here as they always were; a 64-bit window's come whole from the companion. Without it, for a
// process whose bitness cannot be told, or for a window that is gone, the reason stands instead.
#pragma once

#include <windows.h>
#include "win32/Reason.h"

struct TargetWords {
    Reason reason; // None when the values were read
    bool wide;     // the values of a 64-bit window, whole
    unsigned long long windowProcedure;
    unsigned long long userData;
    unsigned long long extraWord;
    unsigned long long classWord;
};

TargetWords ReadTargetWords(HWND target);

// A 64-bit value in the notation ("%ld" or "0x%lx"): signed decimal, or 0x and lower-case
// hexadecimal digits without leading zeros. text holds at least 24 characters.
void FormatWideNumber(wchar_t* text, unsigned long long value, const char* notation);
// Reads the leading number as the notation shows it, as wide as 64 bits; false when there is none
// or it does not fit.
bool ParseWideNumber(const char* text, const char* notation, unsigned long long* value);
