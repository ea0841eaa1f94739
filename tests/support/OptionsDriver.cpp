// Implementation of the Options dialog's driver.
#include "OptionsDriver.h"
#include "BoundedSend.h"
#include "ControlInput.h"
#include "Keyboard.h"
#include "RemoteControls.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "res/resource.h"
#include <commctrl.h>

namespace tvixtest {

HWND FindOptionsDialog(DWORD processId) {
    return FindProcessDialog(processId, IDC_OPT_HOTKEY);
}

HWND OpenOptions(const Tvix& tvix) {
    HWND options = 0;
    PressUntil(tvix.Control(IDC_OPTIONS),
               [&] { return (options = FindOptionsDialog(tvix.Id())) != 0; });
    if (!options) return 0;
    // Filled and labelled once its loop answers; clicks reach it once it is active.
    Answers(options, 2000);
    return options;
}

HWND OpenOptionsByMessage(const Tvix& tvix) {
    PostClick(tvix.Control(IDC_OPTIONS));
    HWND options = 0;
    if (!WaitFor([&] { return (options = FindOptionsDialog(tvix.Id())) != 0; })) return 0;
    // Filled and labelled once its loop answers.
    Answers(options, 2000);
    return options;
}

bool ClickCheck(HWND dialog, int id) {
    bool before = IsChecked(dialog, id);
    return PressUntil(GetDlgItem(dialog, id), [&] { return IsChecked(dialog, id) != before; });
}

bool ClickClosing(HWND dialog, int id) {
    return PressUntil(GetDlgItem(dialog, id), [&] { return !IsWindow(dialog); });
}

bool PostClickClosing(HWND dialog, int id) {
    PostClick(GetDlgItem(dialog, id));
    return WaitFor([&] { return !IsWindow(dialog); });
}

DWORD HotKeyShown(HWND options) {
    return (DWORD)SendBounded(GetDlgItem(options, IDC_OPT_HOTKEY), HKM_GETHOTKEY);
}

void TypeHotKey(HWND options, const std::vector<WORD>& chord) {
    HWND control = GetDlgItem(options, IDC_OPT_HOTKEY);
    ClickUntil(control, [&] { return FocusOf(control) == control; });
    PressKeys(chord);
}

void PickLanguage(HWND options, int index) {
    HWND combo = GetDlgItem(options, IDC_OPT_LANGUAGE);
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

} // namespace tvixtest
