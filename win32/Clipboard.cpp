// Putting text on the clipboard: opened only for the moment of the copy, each step checked.
#include "Clipboard.h"
#include "Handles.h"
#include <cstring>

namespace {

constexpr DWORD retryEveryMs = 15;

// The clipboard while this program has it open; closed when it goes.
class OpenedClipboard {
  public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != 0) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return open_; }

  private:
    bool open_;
};

GlobalMemory CopyToGlobal(const std::wstring& text) {
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) return memory;
    void* chars = GlobalLock(memory.get());
    if (!chars) return GlobalMemory();
    std::memcpy(chars, text.c_str(), bytes);
    GlobalUnlock(memory.get());
    return memory;
}

} // namespace

ClipboardResult PutClipboardText(HWND owner, const std::wstring& text, DWORD patienceMs) {
    GlobalMemory memory = CopyToGlobal(text);
    if (!memory) return ClipboardResult::Failed;
    DWORD start = GetTickCount();
    for (;;) {
        OpenedClipboard clipboard(owner);
        if (clipboard.IsOpen()) {
            if (!EmptyClipboard()) return ClipboardResult::Failed;
            if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return ClipboardResult::Failed;
            // The clipboard owns it now.
            memory.release();
            return ClipboardResult::Copied;
        }
        if (GetTickCount() - start >= patienceMs) return ClipboardResult::Busy;
        Sleep(retryEveryMs);
    }
}
