// Implementation of the keyboard input.
#include "Keyboard.h"

namespace tvixtest {

namespace {

void SendKey(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    // These keys share their scan codes with the numeric keypad; without the extended flag they
    // would arrive as the keypad's keys.
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_INSERT:
    case VK_PRIOR:
    case VK_NEXT: input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY; break;
    }
    SendInput(1, &input, sizeof input);
}

} // namespace

void KeyDown(WORD vk) {
    SendKey(vk, false);
}

void KeyUp(WORD vk) {
    SendKey(vk, true);
}

void PressKey(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void PressKeys(const std::vector<WORD>& chord) {
    for (WORD vk : chord)
        KeyDown(vk);
    // Modifiers listed first are thus still held while the last key goes down and up.
    for (auto vk = chord.rbegin(); vk != chord.rend(); ++vk)
        KeyUp(*vk);
}

void TypeText(const std::string& text) {
    for (char c : text) {
        // The low byte is the key and bit 0 of the high byte means Shift: on a US layout 'A' gives
        // VK_SHIFT with 0x41, 'a' gives 0x41 alone.
        SHORT scan = VkKeyScanA(c);
        WORD vk = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            PressKeys({VK_SHIFT, vk});
        else
            PressKey(vk);
    }
}

void TypeCharacters(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT press[2] = {};
        for (INPUT& input : press) {
            input.type = INPUT_KEYBOARD;
            // The UTF-16 unit travels in wScan and wVk stays 0, as KEYEVENTF_UNICODE requires.
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        press[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        // Press and release go in one call, so no other input can come between them.
        SendInput(2, press, sizeof press[0]);
    }
}

} // namespace tvixtest
