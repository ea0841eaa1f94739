// Sends to windows of other processes that wait for the answer at most a bound, so that a Tvix or
// a target that hangs fails the test instead of stalling it.
#pragma once

#include <windows.h>

namespace tvixtest {

// What a bounded send gives when the window does not answer in time; no message sent here has it
// as a real answer.
constexpr LRESULT noAnswer = (LRESULT)0x80BAD0AD;
// The window's answer, or noAnswer.
LRESULT SendBounded(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                    DWORD timeoutMs = 2000);
// The same with the wide form of the message.
LRESULT SendBoundedW(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                     DWORD timeoutMs = 2000);
// True when the window's thread answers a message within the time; it has then handled every
// message sent to it before.
bool Answers(HWND window, DWORD timeoutMs = 1000);

} // namespace tvixtest
