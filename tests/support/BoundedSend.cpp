// Implementation of the bounded sends.
#include "BoundedSend.h"

namespace tvixtest {

// Both sends turn a failed SendMessageTimeout into noAnswer, so callers test the returned value
// alone, as Answers does with a harmless WM_NULL.
LRESULT SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
    DWORD_PTR answer = 0;
    // Zero means no answer for whatever reason: the time ran out, the thread hung or the window is
    // gone.
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &answer))
        return noAnswer;
    return (LRESULT)answer;
}

LRESULT SendBoundedW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &answer))
        return noAnswer;
    return (LRESULT)answer;
}

bool Answers(HWND window, DWORD timeoutMs) {
    return SendBounded(window, WM_NULL, 0, 0, timeoutMs) != noAnswer;
}

} // namespace tvixtest
