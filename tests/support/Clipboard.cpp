// Implementation of the test's clipboard reads and writes.
#include "Clipboard.h"
#include "Waiting.h"
#include "win32/Clipboard.h"

namespace tvixtest {

namespace {

bool OpenClipboardSoon() {
    return WaitFor([] { return OpenClipboard(0) != 0; }, 3000);
}

} // namespace

std::wstring ClipboardText() {
    if (!OpenClipboardSoon()) return L"";
    std::wstring text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const wchar_t* chars = (const wchar_t*)GlobalLock(data);
        if (chars) {
            text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool SetClipboardText(const std::wstring& text) {
    return PutClipboardText(0, text, 3000) == ClipboardResult::Copied;
}

} // namespace tvixtest
