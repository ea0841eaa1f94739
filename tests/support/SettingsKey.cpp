// Implementation of the settings key's helpers.
#include "SettingsKey.h"
#include "win32/Handles.h"
#include <aclapi.h>
#include <sddl.h>
#include <algorithm>
#include <cstdio>

namespace tvixtest {

const char settingsKey[] = "Software\\Morvo\\Tarvix";
const char settingsParentKey[] = "Software\\Morvo";

SettingValue Dword(const std::string& name, DWORD value) {
    const BYTE* b = reinterpret_cast<const BYTE*>(&value);
    return SettingValue{name, REG_DWORD, std::vector<BYTE>(b, b + 4)};
}

SettingValue Raw(const std::string& name, DWORD type, const std::vector<BYTE>& bytes) {
    return SettingValue{name, type, bytes};
}

SettingValue Missing(const std::string& name) {
    return Raw(name, REG_NONE, {});
}

std::vector<SettingValue> WithOverrides(std::vector<SettingValue> values,
                                        const std::vector<SettingValue>& overrides) {
    for (const SettingValue& o : overrides) {
        auto same = std::find_if(values.begin(), values.end(),
                                 [&](const SettingValue& v) { return v.name == o.name; });
        if (same != values.end())
            *same = o;
        else
            values.push_back(o);
    }
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](const SettingValue& v) { return v.type == REG_NONE; }),
                 values.end());
    return values;
}

std::vector<SettingValue> FullSettings(const std::vector<SettingValue>& overrides) {
    return WithOverrides({Dword("Language", 1), Dword("StartHookHotKey", 0),
                          Dword("SelectionRectFlag", 1), Dword("NoSpyUnderYourself", 1),
                          Dword("DigitOut", storedHex), Dword("SaveSpyState", 1),
                          Dword("ControlWindow", 0), Dword("PanelButtonState", 1)},
                         overrides);
}

void DeleteSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, settingsKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
}

void WriteSettings(const std::vector<SettingValue>& values) {
    DeleteSettings();
    RegistryKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey, 0, 0, 0, KEY_WRITE, 0, key.receive(), 0) !=
        ERROR_SUCCESS)
        return;
    for (const SettingValue& v : values)
        RegSetValueExA(key.get(), v.name.c_str(), 0, v.type, v.bytes.data(), (DWORD)v.bytes.size());
}

bool ReadSetting(const std::string& name, DWORD* value) {
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, key.receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = sizeof(DWORD);
    LONG result = RegQueryValueExA(key.get(), name.c_str(), 0, &type, (BYTE*)value, &size);
    return result == ERROR_SUCCESS && type == REG_DWORD && size == 4;
}

bool SettingsKeyExists() {
    RegistryKey key;
    return RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, key.receive()) ==
           ERROR_SUCCESS;
}

std::vector<SettingValue> SnapshotSettings() {
    std::vector<SettingValue> values;
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, key.receive()) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        char name[256];
        BYTE data[256];
        DWORD nameLength = sizeof name, type = 0, size = sizeof data;
        if (RegEnumValueA(key.get(), i, name, &nameLength, 0, &type, data, &size) != ERROR_SUCCESS)
            break;
        values.push_back(Raw(name, type, std::vector<BYTE>(data, data + size)));
    }
    return values;
}

std::string SettingsDifference(const std::vector<SettingValue>& before,
                               const std::vector<SettingValue>& after) {
    char text[160];
    if (before.size() != after.size()) {
        std::snprintf(text, sizeof text, "%u values, then %u", (unsigned)before.size(),
                      (unsigned)after.size());
        return text;
    }
    for (size_t i = 0; i < before.size(); ++i) {
        const SettingValue &b = before[i], &a = after[i];
        if (b.name != a.name)
            return "value " + std::to_string(i) + ": " + b.name + ", then " + a.name;
        if (b.type != a.type) {
            std::snprintf(text, sizeof text, "%s: type %lu, then %lu", b.name.c_str(),
                          (unsigned long)b.type, (unsigned long)a.type);
            return text;
        }
        if (b.bytes != a.bytes) return b.name + ": other bytes";
    }
    return "";
}

namespace {

bool SetKeyWritable(const char* path, bool writable) {
    // KEY_SET_VALUE | KEY_CREATE_SUB_KEY denied before everything else is allowed.
    const char* descriptor = writable ? "D:(A;;KA;;;WD)" : "D:(D;;0x6;;;WD)(A;;KA;;;WD)";
    PSECURITY_DESCRIPTOR security = 0;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(descriptor, SDDL_REVISION_1,
                                                              &security, 0))
        return false;
    RegistryKey key;
    bool done =
        RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, WRITE_DAC, key.receive()) == ERROR_SUCCESS &&
        RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, security) == ERROR_SUCCESS;
    LocalFree(security);
    return done;
}

} // namespace

bool SetSettingsKeyWritable(bool writable) {
    return SetKeyWritable(settingsKey, writable);
}

bool SetSettingsKeyCreatable(bool creatable) {
    DeleteSettings();
    RegDeleteKeyA(HKEY_CURRENT_USER, settingsParentKey);
    if (creatable) return true;
    // Wine does not look at a parent's access list when a key is made in it, but no lasting key
    // can be made in a volatile one, there as on Windows.
    RegistryKey parent;
    return RegCreateKeyExA(HKEY_CURRENT_USER, settingsParentKey, 0, 0, REG_OPTION_VOLATILE,
                           KEY_READ, 0, parent.receive(), 0) == ERROR_SUCCESS;
}

DWORD FirstStartLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? 1 : 0;
}

} // namespace tvixtest
