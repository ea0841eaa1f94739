// Starting, greeting and ending the 64-bit companion.
#include "Companion.h"
#include "CompanionStartup.h"
#include "win32/Bitness.h"
#include "win32/Handles.h"
#include "win32/Random.h"
#include <string>
#include <vector>

namespace {

CompanionLink link;
KernelHandle companionProcess;
DWORD companionId;
// The dialog that started the companion last, the number of that companion, and whether it
// greeted Tvix.
HWND starter;
unsigned int run;
bool greeted;
// The channel's secret, handed to the companion Tvix started and to nobody else.
unsigned char secret[companionSecretSize];

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(0, path, MAX_PATH);
    std::wstring full(path, length);
    return full.substr(0, full.find_last_of(L"\\/") + 1);
}

} // namespace

bool StartCompanion(HWND dialog) {
    if (!RunsOn64BitWindows()) return false;
    std::wstring exe = ProgramFolder() + TVIX_COMPANION_EXE;
    if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    CompanionStartup handed;
    if (!RandomBytes(secret, sizeof secret) || !PrepareCompanionStartup(dialog, secret, &handed))
        return false;
    std::wstring command = L"\"" + exe + L"\" " + handed.arguments;
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), line.data(), 0, 0, TRUE, 0, 0, ProgramFolder().c_str(),
                        &startup, &info))
        return false;
    CloseHandle(info.hThread);
    companionProcess.reset(info.hProcess);
    companionId = info.dwProcessId;
    starter = dialog;
    ++run;
    greeted = false;
    return true;
}

UINT CompanionHelloMessage() {
    static const UINT message = RegisterWindowMessageW(TVIX_COMPANION_HELLO_NAME);
    return message;
}

void TakeCompanionHello(HWND dialog, HWND companionWindow) {
    DWORD process = 0;
    GetWindowThreadProcessId(companionWindow, &process);
    // Any program can post the hello; only the companion Tvix started is listened to.
    if (!companionId || process != companionId) return;
    link.Connect(dialog, companionWindow, secret);
    greeted = true;
}

bool TakeCompanionReply(HWND from, const COPYDATASTRUCT* data) {
    return link.TakeReply(from, data);
}

CompanionLink& Companion() {
    return link;
}

unsigned int CompanionRun() {
    return link.Connected() ? run : 0;
}

bool CompanionRuns(unsigned int which) {
    return which && which == run && companionProcess &&
           WaitForSingleObject(companionProcess.get(), 0) == WAIT_TIMEOUT;
}

DWORD CompanionProcessId() {
    return companionId;
}

void RestartCompanion() {
    if (!companionProcess || !greeted ||
        WaitForSingleObject(companionProcess.get(), 0) != WAIT_OBJECT_0)
        return;
    link.Disconnect();
    companionProcess.reset();
    companionId = 0;
    greeted = false;
    StartCompanion(starter);
}

void StopCompanion() {
    if (link.Connected()) link.Quit();
    // It takes its responders off before it ends; a companion that does not end in time ends
    // anyway once Tvix has.
    if (companionProcess) WaitForSingleObject(companionProcess.get(), 1000);
    companionProcess.reset();
    companionId = 0;
    SecureZeroMemory(secret, sizeof secret);
}
