// Puts the settings into force: hot key, number notation, interface language, window selector.
#include "LanguageTables.h"
#include "Options.h"
#include "app/SpyState.h"
#include "res/resource.h"
#include <commctrl.h>
#include <cstring>

// Pushes the values held in spyState out to the system, the main dialog and its pages, so they
// must be set before ApplySettings runs. The hot-key word carries the key in its low byte and the
// modifier flags in the next: 0x0241 registers Ctrl+A. A zero word only removes the old
// registration.
void RegisterSpyHotKey(HWND window, DWORD word, int id) {
    BYTE flags = HIBYTE(LOWORD(word));
    UINT modifiers = 0;
    if (flags & HOTKEYF_ALT) modifiers |= MOD_ALT;
    if (flags & HOTKEYF_CONTROL) modifiers |= MOD_CONTROL;
    if (flags & HOTKEYF_SHIFT) modifiers |= MOD_SHIFT;
    UnregisterHotKey(window, id);
    if (word != 0) RegisterHotKey(window, id, modifiers, LOBYTE(word));
}

namespace {

const char* const selectorEntries[] = {"Target", "Parent", "Child"};

void FillWindowSelector(HWND mainDlg) {
    SendDlgItemMessageA(mainDlg, IDC_WINDOW_SELECTOR, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 3; ++i)
        SendDlgItemMessageA(mainDlg, IDC_WINDOW_SELECTOR, CB_INSERTSTRING, i,
                            (LPARAM)selectorEntries[i]);
    // Emptying the list dropped its selection; controlWindow restores it by index, 0 being Target
    // and 2 Child.
    SendDlgItemMessageA(mainDlg, IDC_WINDOW_SELECTOR, CB_SETCURSEL, spyState.controlWindow, 0);
}

} // namespace

void ApplySettings(HWND window) {
    SpyState& s = spyState;
    RegisterSpyHotKey(s.hMainDlg, s.hotKey, SPY_HOTKEY_ID);
    std::memset(s.numberFormat, 0, sizeof s.numberFormat);
    std::strcpy(s.numberFormat, s.digitOut == IDC_OPT_DECIMAL ? "%ld" : "0x%lx");
    // Skipped when the caller passes the main dialog, whose texts the next call sets.
    if (window != s.hMainDlg) ApplyLanguageOptions(window, s.language);
    ApplyLanguageMain(s.hMainDlg, s.hPageInterface, s.hPageInside, s.hPageClass, s.language);
    FillWindowSelector(s.hMainDlg);
}
