// The companion's inherited handles and its arguments.
#include "CompanionStartup.h"
#include "win32/HandedSecret.h"

namespace {

std::wstring Hex(unsigned long long value) {
    wchar_t text[24];
    wsprintfW(text, L"%08lx%08lx", (DWORD)(value >> 32), (DWORD)value);
    return text;
}

} // namespace

bool PrepareCompanionStartup(HWND owner, const unsigned char (&secret)[companionSecretSize],
                             CompanionStartup* startup) {
    // The companion waits on this handle of its starter's process: it ends when that process
    // does, also when it is killed. An inherited handle names this process, not an identifier
    // that could be given to another one before the companion opens it.
    HANDLE self = 0;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                         SYNCHRONIZE, TRUE, 0))
        return false;
    startup->self.reset(self);
    if (!HandSecret(secret, companionSecretSize, &startup->secretReader)) return false;
    startup->arguments = L"--owner " + Hex(WideWindowHandle(owner)) + L" --parent " +
                         Hex((ULONG_PTR)self) + L" --secret " +
                         Hex((ULONG_PTR)startup->secretReader.get());
    return true;
}
