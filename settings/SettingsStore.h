// The eight settings in HKEY_CURRENT_USER\Software\Morvo\Tarvix. The store tells what failed;
// the dialogs that call it show the error boxes (StoreErrorBox.h).
#pragma once

#include <windows.h>
#include "core/Settings.h"

enum class StoreFailure { Read, Write };

// The failures a store call met, in order: each is one error box for the user.
struct StoreReport {
    StoreFailure failures[2];
    int count = 0;
    void Add(StoreFailure failure) {
        if (count < 2) failures[count++] = failure;
    }
    void AddAll(const StoreReport& other) {
        for (int i = 0; i < other.count; ++i)
            Add(other.failures[i]);
    }
    bool Failed() const { return count != 0; }
};

// Creates the key on the first start, with the built-in values but for the language, which is
// the user's own interface language (LanguageForUserInterface); otherwise reads six values into
// the settings. Selects the error texts for the language read (English when it was not).
StoreReport LoadSettings(Settings& settings);
// The interface language for a Windows user interface language: 1 (Russian) for any Russian,
// 0 (English) for every other.
DWORD LanguageForUserInterface(LANGID userInterfaceLanguage);
// Writes all eight values into the given key, or opens the key itself when given none.
StoreReport SaveSettings(HKEY key, const Settings& settings);
// Reads "ControlWindow" and "PanelButtonState".
StoreReport LoadPanelState(Settings& settings);
// Writes "ControlWindow" and "PanelButtonState".
StoreReport SavePanelState(const Settings& settings);

extern const char settingsKeyPath[];
