// The settings store's error box: its caption and texts follow the interface language.
#pragma once

#include <windows.h>
#include "SettingsStore.h"

// Picks the error box's caption and texts for the language.
void SetErrorTexts(DWORD language);

struct StoreErrorTexts {
    const char* caption;
    const char* writeError;
    const char* readError;
};
// The texts picked last; empty before the first SetErrorTexts.
StoreErrorTexts CurrentErrorTexts();

// One box, owned by no window, with the error icon and one OK button, for each failure.
void ShowStoreFailures(const StoreReport& report);
