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
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(0, buffer.data(), 0, 0, FALSE, 0, 0, 0, &startup, &info)) return false;
    process_.reset(info.hProcess);
    thread_.reset(info.hThread);
    id_ = info.dwProcessId;
    return true;
}

bool ChildProcess::Running() const {
    return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!process_) return false;
    bool ended =
        WaitFor([&] { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
    if (ended && exitCode) GetExitCodeProcess(process_.get(), exitCode);
    return ended;
}

void ChildProcess::Terminate() {
    if (!process_) return;
    if (Running()) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), 5000);
    }
    process_.reset();
    thread_.reset();
    id_ = 0;
}

} // namespace tvixtest
