// Reads and writes the settings key; the only place where the program reports a failure.
#include "SettingsStore.h"
#include "LanguageTables.h"
#include "app/SpyState.h"
#include "app/Win32Handles.h"
#include <cstring>

const char settingsKeyPath[] = "Software\\Morvo\\Tarvix";

namespace {

struct StoredSetting {
    const char* name;
    DWORD SpyState::*field;
};

// Written in this order; "ControlWindow" and "PanelButtonState" are the panel state.
// clang-format off
const StoredSetting storedSettings[] = {
    {"Language", &SpyState::language},
    {"StartHookHotKey", &SpyState::hotKey},
    {"SelectionRectFlag", &SpyState::showFrame},
    {"NoSpyUnderYourself", &SpyState::noSpyOnSelf},
    {"DigitOut", &SpyState::digitOut},
    {"SaveSpyState", &SpyState::saveSpyState},
    {"ControlWindow", &SpyState::controlWindow},
    {"PanelButtonState", &SpyState::panelShown},
};
// clang-format on
constexpr int loadedAtStart = 6; // the panel state is read only by LoadPanelState
const StoredSetting& controlWindowSetting = storedSettings[6];
const StoredSetting& panelSetting = storedSettings[7];

void ShowStoreError(const char* text) {
    MessageBoxA(0, text, spyState.errorCaption, MB_ICONERROR | MB_OK);
}

// One size serves every query of a call and is never reset: a shorter value makes the size
// shorter, and a later, longer value then fails. Whatever the value's type, its bytes land in the
// field's low bytes and the others keep what they held; the buffer has room to spare so that no
// reply can reach past the field.
bool QueryInto(HKEY key, const StoredSetting& setting, DWORD* size) {
    union {
        DWORD word;
        BYTE bytes[16];
    } data;
    DWORD& field = spyState.*setting.field;
    data.word = field;
    DWORD length = *size;
    LONG result = RegQueryValueExA(key, setting.name, 0, 0, data.bytes, &length);
    *size = length;
    if (result != ERROR_SUCCESS || length > sizeof field) return false;
    std::memcpy(&field, data.bytes, length);
    return true;
}

bool WriteSetting(HKEY key, const StoredSetting& setting) {
    DWORD value = spyState.*setting.field;
    return RegSetValueExA(key, setting.name, 0, REG_DWORD, (const BYTE*)&value, sizeof value) ==
           ERROR_SUCCESS;
}

bool OpenSettingsKey(REGSAM access, RegistryKey& key) {
    return RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, access, key.receive()) ==
           ERROR_SUCCESS;
}

} // namespace

void SetErrorTexts(DWORD language) {
    lstrcpynA(spyState.errorCaption, ErrorCaptionText(language), sizeof spyState.errorCaption);
    lstrcpynA(spyState.writeErrorText, WriteErrorText(language), sizeof spyState.writeErrorText);
    lstrcpynA(spyState.readErrorText, ReadErrorText(language), sizeof spyState.readErrorText);
}

void LoadSettings() {
    RegistryKey key;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, 0, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, 0, key.receive(), &disposition) != ERROR_SUCCESS) {
        SetErrorTexts(0);
        ShowStoreError(spyState.readErrorText);
        return;
    }
    if (disposition == REG_CREATED_NEW_KEY) {
        SetErrorTexts(0);
        SaveSettings(key.get());
        SavePanelState();
        return;
    }
    DWORD size = sizeof(DWORD);
    bool languageRead = QueryInto(key.get(), storedSettings[0], &size);
    SetErrorTexts(languageRead ? spyState.language : 0);
    if (!languageRead) {
        ShowStoreError(spyState.readErrorText);
        return;
    }
    for (int i = 1; i < loadedAtStart; ++i) {
        if (!QueryInto(key.get(), storedSettings[i], &size)) {
            ShowStoreError(spyState.readErrorText);
            return;
        }
    }
}

void SaveSettings(HKEY key) {
    RegistryKey opened;
    if (!key) {
        if (!OpenSettingsKey(KEY_WRITE, opened)) {
            ShowStoreError(spyState.writeErrorText);
            return;
        }
        key = opened.get();
    }
    for (const StoredSetting& setting : storedSettings) {
        if (!WriteSetting(key, setting)) {
            ShowStoreError(spyState.writeErrorText);
            return;
        }
    }
}

void LoadPanelState() {
    RegistryKey key;
    if (!OpenSettingsKey(KEY_READ, key)) {
        ShowStoreError(spyState.readErrorText);
        return;
    }
    DWORD size = sizeof(DWORD);
    bool read = QueryInto(key.get(), controlWindowSetting, &size) &&
                QueryInto(key.get(), panelSetting, &size);
    // The panel is hidden only for a stored 0: any other value would make the Panel button flip
    // between two values that never mean "shown", shrinking the dialog on every click.
    spyState.panelShown = spyState.panelShown == 0 ? 0 : 1;
    if (!read) ShowStoreError(spyState.readErrorText);
}

void SavePanelState() {
    RegistryKey key;
    if (!OpenSettingsKey(KEY_WRITE, key)) {
        ShowStoreError(spyState.writeErrorText);
        return;
    }
    if (!WriteSetting(key.get(), controlWindowSetting) || !WriteSetting(key.get(), panelSetting))
        ShowStoreError(spyState.writeErrorText);
}
