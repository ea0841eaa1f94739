// Helpers of the settings, language and Options drivers: Tvix's tab items, its Options dialog,
// its error boxes and a settings key that cannot be written.
#pragma once

#include "TestSupport.h"
#include <string>
#include <vector>

namespace tvixtest {

// Memory placed in another process, freed when the object goes.
class ForeignMemory {
public:
    ForeignMemory(HWND owner, SIZE_T size);
    ~ForeignMemory();
    ForeignMemory(const ForeignMemory&) = delete;
    ForeignMemory& operator=(const ForeignMemory&) = delete;
    void* Address() const { return address_; }
    bool Write(const void* data, SIZE_T size, SIZE_T offset = 0) const;
    bool Read(void* data, SIZE_T size, SIZE_T offset = 0) const;

private:
    HANDLE process_ = 0;
    void* address_ = nullptr;
};

// The text of a tab item of another process's tab control, as the bytes it was set with.
std::string TabItemText(HWND tab, int index);
// A tab item's rectangle in screen coordinates.
RECT TabItemRect(HWND tab, int index);
// Selects the page with a real click on its tab item.
void ClickTab(HWND tab, int index);

// Tvix's Options dialog (the top-level dialog of the process with the hot-key control), or 0.
HWND FindOptionsDialog(DWORD processId);
// Clicks the Options button and waits for the dialog.
HWND OpenOptions(const Tvix& tvix);
bool IsChecked(HWND dialog, int id);
// The entries of another process's combo box, as the bytes they were inserted with.
std::vector<std::string> ComboItems(HWND combo);

// A message box as it was found, then dismissed with its OK button.
struct SeenBox {
    DWORD processId = 0;
    std::string caption;
    std::string text;
    DWORD style = 0;
    bool hasOwner = false;
    int buttons = 0; // visible push buttons
};
// Waits for a message box of the process (0: of any other process than this one), reads it and
// closes it; false when none comes.
bool TakeMessageBox(DWORD processId, SeenBox* seen, DWORD timeoutMs = 5000);

// Every value of the settings key as it is now, to start Tvix again with the key as it was left.
std::vector<SettingValue> SnapshotSettings();

// Denies (or restores) setting values and creating subkeys in the settings key for everyone;
// reading, deleting and changing the permissions stay allowed.
bool SetSettingsKeyWritable(bool writable);

} // namespace tvixtest
