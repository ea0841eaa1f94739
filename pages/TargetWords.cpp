// Reading the target's pointer-sized words, here or through the companion, and 64-bit numbers in
// the pages' notation.
#include "TargetWords.h"
#include "companion/Companion.h"
#include "win32/Bitness.h"
#include "win32/ProcessFacts.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>

TargetWords ReadTargetWords(HWND target) {
    TargetWords words = {};
    if (!IsWindow(target)) {
        words.reason = Reason::WindowGone;
        return words;
    }
    const Fact<Bitness> bitness = ReadWindowProcessFacts(target).bitness;
    // A process that does not let itself be asked its bitness is one of a higher integrity level:
    // its fact carries why.
    if (!bitness.Known()) {
        words.reason = bitness.reason;
        return words;
    }
    if (bitness.value == Bitness::Bits64) {
        CompanionValues values;
        words.reason = Reason::CompanionMissing;
        if (!Companion().Read(target, &values)) return words;
        words = TargetWords{Reason::None,           true,
                            values.windowProcedure, values.userData,
                            values.extraWord,       values.classWord};
        return words;
    }
    words.windowProcedure = (DWORD)GetWindowLongA(target, GWL_WNDPROC);
    words.userData = (DWORD)GetWindowLongA(target, GWL_USERDATA);
    words.extraWord = (DWORD)GetWindowLongA(target, 0);
    words.classWord = (DWORD)GetClassLongA(target, 0);
    return words;
}

void FormatWideNumber(wchar_t* text, unsigned long long value, const char* notation) {
    wchar_t digits[24];
    int count = 0;
    bool decimal = std::strcmp(notation, "%ld") == 0;
    bool negative = decimal && (long long)value < 0;
    // Unsigned subtraction gives the magnitude even of the lowest 64-bit value, which has no
    // positive signed counterpart.
    unsigned long long rest = negative ? 0 - value : value;
    unsigned base = decimal ? 10 : 16;
    // Digits come lowest first and are copied out backwards: 26 yields a, then 1, shown as 0x1a.
    // Zero still gets one digit.
    do {
        digits[count++] = L"0123456789abcdef"[rest % base];
        rest /= base;
    } while (rest);
    wchar_t* out = text;
    if (negative) *out++ = L'-';
    if (!decimal) {
        *out++ = L'0';
        *out++ = L'x';
    }
    while (count)
        *out++ = digits[--count];
    *out = 0;
}

bool ParseWideNumber(const char* text, const char* notation, unsigned long long* value) {
    char* end = 0;
    // A successful conversion leaves errno alone, so an old ERANGE would reject a good number.
    errno = 0;
    if (std::strcmp(notation, "%ld") == 0) {
        long long number = std::strtoll(text, &end, 10);
        if (end == text || errno == ERANGE) return false;
        *value = (unsigned long long)number;
        return true;
    }
    if (std::strcmp(notation, "0x%lx") != 0 || std::strncmp(text, "0x", 2) != 0) return false;
    const char* digits = text + 2;
    unsigned long long number = std::strtoull(digits, &end, 16);
    if (end == digits || errno == ERANGE) return false;
    *value = number;
    return true;
}
