// Maps the hot-key control's word to a registered global hot key.
#include "HotKey.h"
#include <commctrl.h>

void RegisterSpyHotKey(HWND window, DWORD word, int id) {
    BYTE flags = HIBYTE(LOWORD(word));
    UINT modifiers = 0;
    if (flags & HOTKEYF_ALT) modifiers |= MOD_ALT;
    if (flags & HOTKEYF_CONTROL) modifiers |= MOD_CONTROL;
    if (flags & HOTKEYF_SHIFT) modifiers |= MOD_SHIFT;
    UnregisterHotKey(window, id);
    if (word != 0) RegisterHotKey(window, id, modifiers, LOBYTE(word));
}
