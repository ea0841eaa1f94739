// Tvix's settings key in the registry: its values written, read, snapshotted and compared, and an
// access list that lets it be read but not written.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

extern const char settingsKey[];       // Software\Morvo\Tarvix under HKEY_CURRENT_USER
extern const char settingsParentKey[]; // Software\Morvo, where it is made

// The numbers the key holds in DigitOut for the two notations (the numbers of the notation's
// radio buttons), written out rather than taken from the resource names: a renumbered button must
// show as a changed key format.
constexpr DWORD storedDecimal = 2026, storedHex = 2027;

struct SettingValue {
    std::string name;
    DWORD type;
    std::vector<BYTE> bytes;
};
SettingValue Dword(const std::string& name, DWORD value);
SettingValue Raw(const std::string& name, DWORD type, const std::vector<BYTE>& bytes);
// An override that leaves the value out of the key.
SettingValue Missing(const std::string& name);
// The values with each override replacing the value of its name (or adding it), and each Missing
// one taking it out.
std::vector<SettingValue> WithOverrides(std::vector<SettingValue> values,
                                        const std::vector<SettingValue>& overrides);
// All eight values as the program writes them, with the given overrides applied.
std::vector<SettingValue> FullSettings(const std::vector<SettingValue>& overrides = {});

void DeleteSettings();
// Replaces the key with exactly these values.
void WriteSettings(const std::vector<SettingValue>& values);
bool ReadSetting(const std::string& name, DWORD* value);
bool SettingsKeyExists();
// Every value of the key as it is now, to start Tvix again with the key as it was left.
std::vector<SettingValue> SnapshotSettings();
// The first difference in name, type or bytes between two snapshots of the key, value by value;
// empty when they are the same.
std::string SettingsDifference(const std::vector<SettingValue>& before,
                               const std::vector<SettingValue>& after);

// Denies (or restores) setting values and creating subkeys in the key for everyone; reading,
// deleting and changing the permissions stay allowed (Wine grants deleting anyway).
bool SetSettingsKeyWritable(bool writable);
// Deletes the settings key and its parent, Software\Morvo (which holds nothing else); when not
// creatable, makes the parent anew as a volatile key, in which no lasting key can be made.
bool SetSettingsKeyCreatable(bool creatable);

// The "Language" a first start writes where the user's interface language is this process's:
// 1 for Russian, 0 for every other.
DWORD FirstStartLanguage();

} // namespace tvixtest
