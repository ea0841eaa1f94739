// Implementation of the started program.
#include "ChildProcess.h"
#include "Waiting.h"
#include <vector>

namespace tvixtest {

ChildProcess::~ChildProcess() {
    Terminate();
}

bool ChildProcess::Start(const std::string& exe, const std::string& arguments) {
    Terminate();
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    return CreateProcessA(0, buffer.data(), 0, 0, FALSE, 0, 0, 0, &startup, &info_) != 0;
}

bool ChildProcess::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!info_.hProcess) return false;
    bool ended =
        WaitFor([&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs);
    if (ended && exitCode) GetExitCodeProcess(info_.hProcess, exitCode);
    return ended;
}

void ChildProcess::Terminate() {
    if (!info_.hProcess) return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
    info_ = {};
}

} // namespace tvixtest
