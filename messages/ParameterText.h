// The parameters of the common messages in words: positions, buttons, keys and characters, sizes,
// show and size commands, commands and scroll codes. Only the two words themselves are read: a
// parameter that points somewhere is shown as the address it is.
#pragma once

#include <windows.h>
#include <string>

// The decoded parameters; empty for a message without a decoding.
std::wstring ParameterText(UINT message, unsigned long long wParam, unsigned long long lParam);
