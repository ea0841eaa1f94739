// Implementation of the test's clipboard reads and writes.
#include "Clipboard.h"
#include "Waiting.h"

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
    if (!OpenClipboardSoon()) return false;
    bool done = false;
    if (EmptyClipboard()) {
        size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (void* chars = data ? GlobalLock(data) : 0) {
            memcpy(chars, text.c_str(), bytes);
            GlobalUnlock(data);
            done = SetClipboardData(CF_UNICODETEXT, data) != 0;
        }
        if (!done && data) GlobalFree(data);
    }
    CloseClipboard();
    return done;
}

} // namespace tvixtest
