// Helpers of the settings, language and Options drivers: Tvix's tab items, its Options dialog,
// its error boxes and a settings key that cannot be written.
#pragma once

#include "TestSupport.h"
#include <functional>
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

// The text of a tab item of another process's tab control, read wide, in UTF-8.
std::string TabItemText(HWND tab, int index);
// A tab item's rectangle in screen coordinates.
RECT TabItemRect(HWND tab, int index);
// Selects the page with a real click on its tab item.
void ClickTab(HWND tab, int index);

// Makes the window's top-level window the active one with a click on its caption: under Wine a
// click on a control of an inactive window may be taken by the activation and do nothing.
void Activate(HWND window);
// Clicks the window (first activated) with the real mouse until the click has shown its effect, at
// most a few times: under Wine the first click after a modal dialog opens or closes is at times
// lost.
bool ClickUntil(HWND window, const std::function<bool()>& done, int attempts = 3);
// Presses and releases a button (first activated) with the real mouse, pressing again when the
// press was not seen.
bool PressButton(HWND button);
// Clicks a button by a message, with the cursor away from Tvix: for when Tvix spies on itself
// and its own windows are its targets (the pages then write into them).
void PostClick(HWND button);
// Presses the button until the press has shown its effect, at most three times: under Wine a
// release at times makes no click.
bool PressUntil(HWND button, const std::function<bool()>& done);
// The window that has the keyboard focus in the window's thread (defined once, with the pages'
// helpers, so that a driver can use both sets).
HWND FocusOf(HWND window);
// Clicks the Exit button (waiting for the end, and the boxes at exit, are the caller's).
void ClickExit(const Tvix& tvix);

// Tvix's Options dialog (the top-level dialog of the process with the hot-key control), or 0.
HWND FindOptionsDialog(DWORD processId);
// Clicks the Options button and waits for the dialog.
HWND OpenOptions(const Tvix& tvix);
bool IsChecked(HWND dialog, int id);
// Clicks a check box or radio button of the dialog until its check state differs from before.
bool ClickCheck(HWND dialog, int id);
// Clicks a button of the dialog until the dialog is gone.
bool ClickClosing(HWND dialog, int id);
// Clicks the Options dialog's hot-key control and presses the keys (all down, then up).
void TypeHotKey(HWND options, const std::vector<WORD>& chord);
// Picks an entry of the language combo box with a click and the arrow keys.
void PickLanguage(HWND options, int index);
// The entries of another process's combo box, read wide, in UTF-8.
std::vector<std::string> ComboItems(HWND combo);

// A message box as it was found, then dismissed with its OK button.
struct SeenBox {
    DWORD processId = 0;
    std::string caption;
    std::string text;
    DWORD style = 0; // MB_ICONERROR when the box shows the red error icon
    bool hasOwner = false;
    int buttons = 0; // visible push buttons
};
// Waits for a message box of the process (0: of any other process than this one), reads it and
// closes it; false when none comes. Its icon is looked at only when asked for.
bool TakeMessageBox(DWORD processId, SeenBox* seen, DWORD timeoutMs = 5000, bool readIcon = true);

// Every value of the settings key as it is now, to start Tvix again with the key as it was left.
std::vector<SettingValue> SnapshotSettings();
// The first difference in name, type or bytes between two snapshots of the key, value by value;
// empty when they are the same.
std::string SettingsDifference(const std::vector<SettingValue>& before,
                               const std::vector<SettingValue>& after);

// Denies (or restores) setting values and creating subkeys in the settings key for everyone;
// reading, deleting and changing the permissions stay allowed (Wine grants deleting anyway).
bool SetSettingsKeyWritable(bool writable);

// The settings store's error boxes: caption and text, in English and in Russian (UTF-8).
struct StoreBox {
    std::string caption, text;
};
inline const StoreBox englishReadError = {"Error", "Can`t read parameters from registry."};
inline const StoreBox englishWriteError = {"Error", "Can`t write parameters to registry."};
inline const StoreBox russianReadError = {"Ошибка", "Невозможно прочесть параметры из реестра."};
inline const StoreBox russianWriteError = {"Ошибка", "Невозможно записать параметры в реестр."};

} // namespace tvixtest
