// Reads and writes the settings key, and tells the caller what failed.
#include "SettingsStore.h"
#include "StoreErrorBox.h"
#include "win32/Handles.h"
#include <cstring>

const char settingsKeyPath[] = "Software\\Morvo\\Tarvix";

namespace {

struct StoredSetting {
    const char* name;
    DWORD Settings::*field;
};

// Written in this order; "ControlWindow" and "PanelButtonState" are the panel state.
// clang-format off
const StoredSetting storedSettings[] = {
    {"Language", &Settings::language},
    {"StartHookHotKey", &Settings::hotKey},
    {"SelectionRectFlag", &Settings::showFrame},
    {"NoSpyUnderYourself", &Settings::noSpyOnSelf},
    {"DigitOut", &Settings::digitOut},
    {"SaveSpyState", &Settings::saveSpyState},
    {"ControlWindow", &Settings::controlWindow},
    {"PanelButtonState", &Settings::panelShown},
};
// clang-format on
constexpr int loadedAtStart = 6; // the panel state is read only by LoadPanelState
const StoredSetting& controlWindowSetting = storedSettings[6];
const StoredSetting& panelSetting = storedSettings[7];

// One size serves every query of a call and is never reset: a shorter value makes the size
// shorter, and a later, longer value then fails. Whatever the value's type, its bytes land in the
// field's low bytes and the others keep what they held; the buffer has room to spare so that no
// reply can reach past the field.
bool QueryInto(HKEY key, const StoredSetting& setting, Settings& settings, DWORD* size) {
    union {
        DWORD word;
        BYTE bytes[16];
    } data;
    DWORD& field = settings.*setting.field;
    data.word = field;
    DWORD length = *size;
    LONG result = RegQueryValueExA(key, setting.name, 0, 0, data.bytes, &length);
    *size = length;
    if (result != ERROR_SUCCESS || length > sizeof field) return false;
    std::memcpy(&field, data.bytes, length);
    return true;
}

bool WriteSetting(HKEY key, const StoredSetting& setting, const Settings& settings) {
    DWORD value = settings.*setting.field;
    return RegSetValueExA(key, setting.name, 0, REG_DWORD, (const BYTE*)&value, sizeof value) ==
           ERROR_SUCCESS;
}

bool OpenSettingsKey(REGSAM access, RegistryKey& key) {
    return RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, access, key.receive()) ==
           ERROR_SUCCESS;
}

} // namespace

StoreReport LoadSettings(Settings& settings) {
    StoreReport report;
    RegistryKey key;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, 0, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, 0, key.receive(), &disposition) != ERROR_SUCCESS) {
        SetErrorTexts(0);
        report.Add(StoreFailure::Read);
        return report;
    }
    if (disposition == REG_CREATED_NEW_KEY) {
        // A new user is shown the language of their Windows; the built-in Russian stays only
        // where no key can be made to keep the choice.
        settings.language = LanguageForUserInterface(GetUserDefaultUILanguage());
        SetErrorTexts(0);
        // Each routine tells of its own failure.
        report.AddAll(SaveSettings(key.get(), settings));
        report.AddAll(SavePanelState(settings));
        return report;
    }
    DWORD size = sizeof(DWORD);
    bool languageRead = QueryInto(key.get(), storedSettings[0], settings, &size);
    SetErrorTexts(languageRead ? settings.language : 0);
    if (!languageRead) {
        report.Add(StoreFailure::Read);
        return report;
    }
    for (int i = 1; i < loadedAtStart; ++i) {
        if (!QueryInto(key.get(), storedSettings[i], settings, &size)) {
            report.Add(StoreFailure::Read);
            return report;
        }
    }
    return report;
}

DWORD LanguageForUserInterface(LANGID userInterfaceLanguage) {
    return PRIMARYLANGID(userInterfaceLanguage) == LANG_RUSSIAN ? 1 : 0;
}

StoreReport SaveSettings(HKEY key, const Settings& settings) {
    StoreReport report;
    RegistryKey opened;
    if (!key) {
        if (!OpenSettingsKey(KEY_WRITE, opened)) {
            report.Add(StoreFailure::Write);
            return report;
        }
        key = opened.get();
    }
    for (const StoredSetting& setting : storedSettings) {
        if (!WriteSetting(key, setting, settings)) {
            report.Add(StoreFailure::Write);
            return report;
        }
    }
    return report;
}

StoreReport LoadPanelState(Settings& settings) {
    StoreReport report;
    RegistryKey key;
    if (!OpenSettingsKey(KEY_READ, key)) {
        report.Add(StoreFailure::Read);
        return report;
    }
    DWORD size = sizeof(DWORD);
    bool read = QueryInto(key.get(), controlWindowSetting, settings, &size) &&
                QueryInto(key.get(), panelSetting, settings, &size);
    // The panel is hidden only for a stored 0: any other value would make the Panel button flip
    // between two values that never mean "shown", shrinking the dialog on every click.
    settings.panelShown = settings.panelShown == 0 ? 0 : 1;
    if (!read) report.Add(StoreFailure::Read);
    return report;
}

StoreReport SavePanelState(const Settings& settings) {
    StoreReport report;
    RegistryKey key;
    if (!OpenSettingsKey(KEY_WRITE, key)) {
        report.Add(StoreFailure::Write);
        return report;
    }
    if (!WriteSetting(key.get(), controlWindowSetting, settings) ||
        !WriteSetting(key.get(), panelSetting, settings))
        report.Add(StoreFailure::Write);
    return report;
}
