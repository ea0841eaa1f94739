// The real keyboard, driven with SendInput: single keys, chords and typed text.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk);
void PressKeys(const std::vector<WORD>& chord); // all down in order, then up in reverse
// Types letters, digits, spaces and '-' as key presses.
void TypeText(const std::string& text);
// Types each character as itself (KEYEVENTF_UNICODE), whatever the keyboard layout and the code
// page: a program reading its input in the wide form gets exactly these characters.
void TypeCharacters(const std::wstring& text);

} // namespace tvixtest
