// Keyboard chords of the main dialog: a message hook on Tvix's own thread turns them into commands.
#include "MainKeys.h"
#include "res/resource.h"
#include "win32/Handles.h"

namespace {

// Add a row for a new chord; the command's handler lives with its feature.
const MainKey keys[] = {
    {'C', true, true, IDM_COPY_ALL},
    {'C', true, false, IDM_COPY_VALUE},
    {VK_INSERT, true, false, IDM_COPY_VALUE},
    {'T', true, false, IDC_SHOW_TREE},
    {'M', true, false, IDC_SHOW_MESSAGES},
};

HWND watched;
HookHandle hook;

bool InMainDialog(HWND window) {
    return watched && window && (window == watched || IsChild(watched, window));
}

bool Held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

void PostChord(WORD command) {
    HWND control = GetDlgItem(watched, command);
    if (control)
        PostMessageW(watched, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), (LPARAM)control);
    else
        PostMessageW(watched, WM_COMMAND, MAKEWPARAM(command, 1), 0);
}

// Called for each message the thread takes from its queue; a message only looked at (PM_NOREMOVE)
// is left alone, so a chord is acted on once.
LRESULT CALLBACK GetMessageProc(int code, WPARAM removal, LPARAM lParam) {
    MSG* message = (MSG*)lParam;
    if (code == HC_ACTION && removal == PM_REMOVE && message && message->message == WM_KEYDOWN &&
        InMainDialog(message->hwnd)) {
        // A key held down repeats: the chord is one press.
        bool repeat = (message->lParam & (1 << 30)) != 0;
        WORD command =
            MainKeyCommand((UINT)message->wParam, Held(VK_CONTROL), Held(VK_SHIFT), Held(VK_MENU));
        if (command) {
            if (!repeat) PostChord(command);
            // The focused control does not see the key: an edit would copy its own selection.
            message->message = WM_NULL;
        }
    }
    return CallNextHookEx(0, code, removal, lParam);
}

} // namespace

const MainKey* MainKeyTable(int* count) {
    *count = (int)(sizeof keys / sizeof keys[0]);
    return keys;
}

WORD MainKeyCommand(UINT virtualKey, bool ctrl, bool shift, bool alt) {
    if (alt) return 0;
    for (const MainKey& key : keys)
        if (key.virtualKey == virtualKey && key.ctrl == ctrl && key.shift == shift)
            return key.command;
    return 0;
}

void StartMainKeys(HWND mainDialog) {
    StopMainKeys();
    watched = mainDialog;
    hook = HookHandle(SetWindowsHookExW(WH_GETMESSAGE, GetMessageProc, 0, GetCurrentThreadId()));
}

void StopMainKeys() {
    hook = HookHandle();
    watched = 0;
}
