// The Options dialog: hot key, frame, self-spying, notation and language, with OK, Apply, Cancel.
#include "OptionsDialog.h"
#include "LanguageTables.h"
#include "SettingsStore.h"
#include "StoreErrorBox.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {

// The dialog is modal and one at a time: the host it was opened with.
const OptionsHost* host;

void EnableApply(HWND dialog, BOOL enable) {
    EnableWindow(GetDlgItem(dialog, IDC_OPT_APPLY), enable);
}

// The host is kept first because the lines below and every later OK or Apply reach the settings
// through it.
void OnInitOptions(HWND dialog, const OptionsHost* openedBy) {
    InitCommonControls();
    host = openedBy;
    ApplyLanguageOptions(dialog, host->settings->language);
    FillOptionsDialog(dialog, *host->settings);
}

// The copy must be taken before the controls are read, since reading overwrites the settings in
// place and putInForce needs the old values. A null key makes SaveSettings open the key itself. If
// storing fails, the user is told, but the new settings stay in force.
void ReadApplyAndStore(HWND dialog) {
    Settings before = *host->settings;
    ReadOptionsDialog(dialog, *host->settings);
    host->putInForce(dialog, before);
    ShowStoreFailures(SaveSettings(0, *host->settings));
}

void OnOptionsCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
    if (wParam == IDCANCEL) EndDialog(dialog, 0);
    // A control's notification carries its window handle in lParam; commands without one end here.
    if (lParam == 0) return;
    int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_OPT_CANCEL: EndDialog(dialog, 0); break;
        case IDC_OPT_OK:
            ReadApplyAndStore(dialog);
            EndDialog(dialog, 0);
            break;
        case IDC_OPT_APPLY:
            ReadApplyAndStore(dialog);
            SendMessageA(dialog, WM_OPTAPPLIED, (WPARAM)dialog, 0);
            break;
        // Any other button counts as a change, even a radio button that was already chosen.
        default: SendMessageA(dialog, WM_OPTCHANGED, (WPARAM)dialog, 0); break;
        }
    } else if (code == CBN_SELCHANGE) {
        SendMessageA(dialog, WM_OPTCHANGED, (WPARAM)dialog, 0);
    }
}

} // namespace

void FillOptionsDialog(HWND dialog, const Settings& s) {
    SendDlgItemMessageA(dialog, IDC_OPT_HOTKEY, HKM_SETHOTKEY, s.hotKey, 0);
    CheckDlgButton(dialog, IDC_OPT_SHOW_FRAME, s.showFrame == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The check box says the opposite of the setting: noSpyOnSelf 0 shows as checked, and a
    // checked box is read back as 0.
    CheckDlgButton(dialog, IDC_OPT_SPY_SELF, s.noSpyOnSelf == 0 ? BST_CHECKED : BST_UNCHECKED);
    // digitOut holds the radio button's control id itself, so renumbering these two ids would
    // change the meaning of stored settings.
    CheckRadioButton(dialog, IDC_OPT_DECIMAL, IDC_OPT_HEX, (int)s.digitOut);
    HWND combo = GetDlgItem(dialog, IDC_OPT_LANGUAGE);
    for (int i = 0; i < 2; ++i)
        SendMessageW(combo, CB_INSERTSTRING, i, (LPARAM)WideText(languageNames[i]).c_str());
    SendMessageA(combo, CB_SETCURSEL, s.language, 0);
}

void ReadOptionsDialog(HWND dialog, Settings& s) {
    s.hotKey = (DWORD)SendDlgItemMessageA(dialog, IDC_OPT_HOTKEY, HKM_GETHOTKEY, 0, 0);
    s.showFrame = IsDlgButtonChecked(dialog, IDC_OPT_SHOW_FRAME) == BST_CHECKED ? 1 : 0;
    s.noSpyOnSelf = IsDlgButtonChecked(dialog, IDC_OPT_SPY_SELF) == BST_CHECKED ? 0 : 1;
    s.digitOut =
        IsDlgButtonChecked(dialog, IDC_OPT_DECIMAL) == BST_CHECKED ? IDC_OPT_DECIMAL : IDC_OPT_HEX;
    LRESULT picked = SendDlgItemMessageA(dialog, IDC_OPT_LANGUAGE, CB_GETCURSEL, 0, 0);
    // With nothing selected, the language keeps its former value.
    if (picked != CB_ERR) s.language = (DWORD)picked;
}

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnInitOptions(dialog, (const OptionsHost*)lParam); return 1;
    case WM_OPTAPPLIED: EnableApply(dialog, FALSE); return 0;
    case WM_OPTCHANGED: EnableApply(dialog, TRUE); return 0;
    case WM_COMMAND: OnOptionsCommand(dialog, wParam, lParam); return 0;
    default: return 0;
    }
}
