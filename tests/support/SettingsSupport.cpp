// Implementation of the settings, language and Options drivers' helpers.
#include "SettingsSupport.h"
#include <aclapi.h>
#include <commctrl.h>
#include <sddl.h>
#include <cstdio>

namespace tvixtest {

ForeignMemory::ForeignMemory(HWND owner, SIZE_T size) {
    DWORD processId = 0;
    GetWindowThreadProcessId(owner, &processId);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_)
        address_ = VirtualAllocEx(process_, 0, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

ForeignMemory::~ForeignMemory() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
}

bool ForeignMemory::Write(const void* data, SIZE_T size, SIZE_T offset) const {
    SIZE_T written = 0;
    return address_ &&
           WriteProcessMemory(process_, (BYTE*)address_ + offset, data, size, &written) &&
           written == size;
}

bool ForeignMemory::Read(void* data, SIZE_T size, SIZE_T offset) const {
    SIZE_T read = 0;
    return address_ && ReadProcessMemory(process_, (BYTE*)address_ + offset, data, size, &read) &&
           read == size;
}

std::string TabItemText(HWND tab, int index) {
    // The item record and its text buffer, both in the tab control's process.
    constexpr SIZE_T textOffset = 64, textSize = 256;
    ForeignMemory memory(tab, textOffset + textSize);
    constexpr int capacity = (int)(textSize / sizeof(wchar_t));
    wchar_t empty[capacity] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = (wchar_t*)((char*)memory.Address() + textOffset);
    item.cchTextMax = capacity;
    if (!memory.Write(&item, sizeof item) || !memory.Write(empty, textSize, textOffset)) return "?";
    DWORD_PTR ok = 0;
    if (!SendMessageTimeoutW(tab, TCM_GETITEMW, index, (LPARAM)memory.Address(), SMTO_ABORTIFHUNG,
                             2000, &ok) ||
        !ok)
        return "?";
    wchar_t text[capacity] = L"";
    memory.Read(text, textSize, textOffset);
    text[capacity - 1] = 0;
    return Utf8(text);
}

RECT TabItemRect(HWND tab, int index) {
    RECT rect = {};
    ForeignMemory memory(tab, sizeof rect);
    DWORD_PTR ok = 0;
    if (memory.Write(&rect, sizeof rect) &&
        SendMessageTimeoutA(tab, TCM_GETITEMRECT, index, (LPARAM)memory.Address(), SMTO_ABORTIFHUNG,
                            2000, &ok) &&
        ok)
        memory.Read(&rect, sizeof rect);
    MapWindowPoints(tab, 0, (POINT*)&rect, 2);
    return rect;
}

void ClickTab(HWND tab, int index) {
    RECT r = TabItemRect(tab, index);
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

namespace {

struct OptionsSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchOptions(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<OptionsSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->processId || !IsWindowVisible(window)) return TRUE;
    if (ClassOf(window) != "#32770" || !GetDlgItem(window, 2022)) return TRUE;
    search->found = window;
    return FALSE;
}

struct BoxSearch {
    DWORD processId; // 0: any process but this one
    HWND found;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<BoxSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    bool wanted =
        search->processId ? process == search->processId : process != GetCurrentProcessId();
    // A message box: a dialog with the static text control 0xFFFF.
    if (!wanted || !IsWindowVisible(window) || ClassOf(window) != "#32770" ||
        !GetDlgItem(window, 0xFFFF))
        return TRUE;
    search->found = window;
    return FALSE;
}

// The static control of a message box that shows its icon.
HWND BoxIcon(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Static" &&
            (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
            return child;
    return 0;
}

} // namespace

void Activate(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    for (int i = 0; i < 3 && GetForegroundWindow() != top; ++i) {
        RECT r = WindowRect(top);
        ClickAt(r.left + 40,
                r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
        WaitFor([&] { return GetForegroundWindow() == top; }, 1000);
    }
}

bool ClickUntil(HWND window, const std::function<bool()>& done, int attempts) {
    Activate(window);
    for (int i = 0; i < attempts; ++i) {
        ClickWindow(window);
        if (WaitFor(done, 1000)) return true;
    }
    return false;
}

bool PressButton(HWND button) {
    Activate(button);
    MoveCursorTo(button);
    // The press is seen as the pushed look; the click happens only on the release, so a press
    // that went astray is simply made again.
    for (int i = 0; i < 3; ++i) {
        LeftDown();
        bool pressed = WaitFor(
            [&] {
                LRESULT state = SendBounded(button, BM_GETSTATE);
                return state != noAnswer && (state & BST_PUSHED) != 0;
            },
            1000);
        LeftUp();
        if (pressed) return true;
    }
    return false;
}

void PostClick(HWND button) {
    ParkCursor();
    PostMessageA(button, BM_CLICK, 0, 0);
}

bool PressUntil(HWND button, const std::function<bool()>& done) {
    for (int i = 0; i < 3; ++i)
        if (PressButton(button) && WaitFor(done, 1500)) return true;
    return false;
}

void ClickExit(const Tvix& tvix) {
    PressButton(tvix.Control(1112));
}

HWND FindOptionsDialog(DWORD processId) {
    OptionsSearch search = {processId, 0};
    EnumWindows(MatchOptions, (LPARAM)&search);
    return search.found;
}

HWND OpenOptions(const Tvix& tvix) {
    HWND options = 0;
    PressUntil(tvix.Control(1111), [&] { return (options = FindOptionsDialog(tvix.Id())) != 0; });
    if (!options) return 0;
    // Filled and labelled once its loop answers; clicks reach it once it is active.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(options, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
    return options;
}

bool IsChecked(HWND dialog, int id) {
    return SendBounded(GetDlgItem(dialog, id), BM_GETCHECK) == BST_CHECKED;
}

bool ClickCheck(HWND dialog, int id) {
    bool before = IsChecked(dialog, id);
    return PressUntil(GetDlgItem(dialog, id), [&] { return IsChecked(dialog, id) != before; });
}

bool ClickClosing(HWND dialog, int id) {
    return PressUntil(GetDlgItem(dialog, id), [&] { return !IsWindow(dialog); });
}

std::vector<std::string> ComboItems(HWND combo) {
    // Read wide, as the control keeps them. An entry that does not come back in time reads "?".
    std::vector<std::string> items;
    LRESULT count = SendBoundedW(combo, CB_GETCOUNT);
    if (count == noAnswer) return {"?"};
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        if (SendBoundedW(combo, CB_GETLBTEXT, i, (LPARAM)text) == noAnswer) lstrcpyW(text, L"?");
        items.push_back(Utf8(text));
    }
    return items;
}

bool TakeMessageBox(DWORD processId, SeenBox* seen, DWORD timeoutMs, bool readIcon) {
    BoxSearch search = {processId, 0};
    WaitFor([&] { return EnumWindows(MatchBox, (LPARAM)&search), search.found != 0; }, timeoutMs);
    HWND box = search.found;
    if (!box) return false;
    GetWindowThreadProcessId(box, &seen->processId);
    seen->caption = WindowText(box);
    seen->text = MessageBoxText(box);
    seen->hasOwner = GetWindow(box, GW_OWNER) != 0;
    seen->buttons = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Button" && IsWindowVisible(child)) ++seen->buttons;
    // The error icon is the red one: wait until it is painted, then count its red pixels.
    seen->style = 0;
    HWND icon = readIcon ? BoxIcon(box) : 0;
    if (icon) {
        RECT r = WindowRect(icon);
        WaitFor(
            [&] {
                int red = 0;
                HDC screen = GetDC(0);
                for (int y = r.top; y < r.bottom; y += 2)
                    for (int x = r.left; x < r.right; x += 2) {
                        COLORREF c = GetPixel(screen, x, y);
                        if (GetRValue(c) > 160 && GetGValue(c) < 90 && GetBValue(c) < 90) ++red;
                    }
                ReleaseDC(0, screen);
                if (red > 20) seen->style = MB_ICONERROR;
                return seen->style != 0;
            },
            1500);
    }
    DismissMessageBox(box);
    return WaitFor([&] { return !IsWindow(box); });
}

void TypeHotKey(HWND options, const std::vector<WORD>& chord) {
    HWND control = GetDlgItem(options, 2022);
    ClickUntil(control, [&] { return FocusOf(control) == control; });
    PressKeys(chord);
}

void PickLanguage(HWND options, int index) {
    HWND combo = GetDlgItem(options, 2030);
    auto dropped = [&] {
        LRESULT state = SendBounded(combo, CB_GETDROPPEDSTATE);
        return state != noAnswer && state != 0;
    };
    // Under Wine the dropped list opens behind the topmost dialog, where no click reaches it:
    // the entry is picked with the keys, as the list is open and has the keyboard.
    if (!ClickUntil(combo, dropped)) return;
    LRESULT now = SendBounded(combo, CB_GETCURSEL);
    if (now == noAnswer) return;
    for (LRESULT i = now; i < index; ++i)
        PressKey(VK_DOWN);
    for (LRESULT i = now; i > index; --i)
        PressKey(VK_UP);
    WaitFor([&] { return SendBounded(combo, CB_GETCURSEL) == index; }, 2000);
    PressKey(VK_RETURN);
    WaitFor([&] { return !dropped(); }, 2000);
}

std::vector<SettingValue> SnapshotSettings() {
    std::vector<SettingValue> values;
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        char name[256];
        BYTE data[256];
        DWORD nameLength = sizeof name, type = 0, size = sizeof data;
        if (RegEnumValueA(key, i, name, &nameLength, 0, &type, data, &size) != ERROR_SUCCESS) break;
        values.push_back(Raw(name, type, std::vector<BYTE>(data, data + size)));
    }
    RegCloseKey(key);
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

bool SetSettingsKeyWritable(bool writable) {
    // KEY_SET_VALUE | KEY_CREATE_SUB_KEY denied before everything else is allowed.
    const char* descriptor = writable ? "D:(A;;KA;;;WD)" : "D:(D;;0x6;;;WD)(A;;KA;;;WD)";
    PSECURITY_DESCRIPTOR security = 0;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(descriptor, SDDL_REVISION_1,
                                                              &security, 0))
        return false;
    HKEY key = 0;
    bool done = RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, WRITE_DAC, &key) == ERROR_SUCCESS;
    if (done) {
        done = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    LocalFree(security);
    return done;
}

} // namespace tvixtest
