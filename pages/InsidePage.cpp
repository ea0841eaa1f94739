// The Inside page: its user-data field writes the target's GWL_USERDATA word.
#include "Companion.h"
#include "PageContext.h"
#include "PageProcedures.h"
#include "ShownFields.h"
#include "TargetWords.h"
#include "res/resource.h"
#include "win32/Bitness.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the leading number as the notation shows it: "%ld" a signed decimal after optional white
// space, "0x%lx" the characters 0x and a hexadecimal number. A number beyond 32 bits is refused.
bool ParseUserData(const char* text, const char* format, LONG* value) {
    char* end = 0;
    errno = 0;
    if (std::strcmp(format, "%ld") == 0) {
        long number = std::strtol(text, &end, 10);
        if (end == text || errno == ERANGE) return false;
        *value = number;
        return true;
    }
    if (std::strcmp(format, "0x%lx") != 0 || std::strncmp(text, "0x", 2) != 0) return false;
    const char* digits = text + 2;
    unsigned long number = std::strtoul(digits, &end, 16);
    if (end == digits || errno == ERANGE) return false;
    *value = (LONG)number;
    return true;
}

void WriteUserData(HWND page) {
    // What stands for a reason is never a number to write.
    if (ShowsReason(IDC_USERDATA)) return;
    char text[128];
    GetDlgItemTextA(page, IDC_USERDATA, text, sizeof text);
    HWND target = Tracked().target;
    // A 64-bit window's user data is written whole, by the companion: this program would store a
    // sign-extended 32-bit value. One of unknown bitness is not written at all.
    Bitness bitness = BitnessOf(target);
    if (bitness == Bitness::Bits64) {
        unsigned long long wide = 0;
        if (ParseWideNumber(text, NumberFormat(), &wide)) Companion().WriteUserData(target, wide);
        return;
    }
    if (bitness == Bitness::Unknown && IsWindow(target)) return;
    LONG value = 0;
    // GWL_USERDATA sends nothing to the window's thread, so this never waits on the target.
    if (ParseUserData(text, NumberFormat(), &value)) SetWindowLongA(target, GWL_USERDATA, value);
}

void OnInsideCommand(HWND page, int control, int code) {
    if (code != EN_CHANGE || control != IDC_USERDATA || PagesAreShowing()) return;
    ForgetShown(IDC_USERDATA);
    WriteUserData(page);
}

} // namespace

INT_PTR CALLBACK InsidePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && lParam) OnInsideCommand(page, LOWORD(wParam), HIWORD(wParam));
    return 0;
}
