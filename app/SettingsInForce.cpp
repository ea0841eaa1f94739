// Puts the settings into force across the program: hot key, number notation, labels, frame.
#include "SettingsInForce.h"
#include "TargetTracking.h"
#include "pages/FieldTexts.h"
#include "pages/InfoPages.h"
#include "panel/Panel.h"
#include "report/Copying.h"
#include "res/resource.h"
#include "settings/HotKey.h"
#include "settings/LanguageTables.h"
#include "settings/OptionsDialog.h"
#include "tree/WindowTreeWindow.h"

namespace {

Settings settings = BuiltInSettings();
HWND mainDialog; // the Options dialog's owner, while it is open

void PutOptionsInForce(HWND optionsDialog, const Settings& before) {
    // A frame is erased only while frames are shown: one turned off goes from the screen now.
    if (before.showFrame == 1 && settings.showFrame != 1) RemoveTrackedFrame();
    ApplySettings(mainDialog, optionsDialog);
    // All eight are stored: the panel state as the panel shows it now.
    settings.panelShown = PanelShown();
}

} // namespace

Settings& ProgramSettings() {
    return settings;
}

void ApplySettings(HWND mainDlg, HWND window) {
    RegisterSpyHotKey(mainDlg, settings.hotKey, SPY_HOTKEY_ID);
    SetNumberFormat(NumberFormatFor(settings.digitOut));
    SetFieldLanguage(settings.language);
    if (window != mainDlg) ApplyLanguageOptions(window, settings.language);
    const InfoPageHandles& pages = InfoPages();
    ApplyLanguageMain({mainDlg, pages.tab, pages.interfacePage, pages.insidePage, pages.classPage,
                       pages.processPage},
                      settings.language, Tracking().spying);
    LabelCopying(settings.language);
    ApplyWindowTreeSettings(settings.language, NumberFormatFor(settings.digitOut));
}

void RunOptionsDialog(HWND mainDlg, HINSTANCE instance) {
    mainDialog = mainDlg;
    OptionsHost host = {&settings, PutOptionsInForce};
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_OPTIONS), mainDlg, OptionsDlgProc,
                    (LPARAM)&host);
}
