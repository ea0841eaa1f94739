// Implementation of the started program.
#include "ChildProcess.h"
#include "Waiting.h"
#include <tlhelp32.h>
#include <vector>

namespace tvixtest {

// Starts one program at a time and owns its handles until Terminate, which also runs on
// destruction and before each new start. The handles stay open after the program ends by itself,
// so its exit code can still be read. The free functions work on bare process identifiers instead,
// opening a handle for the length of the call.
ChildProcess::~ChildProcess() {
    Terminate();
}

bool ChildProcess::Start(const std::string& exe, const std::string& arguments,
                         bool inheritHandles) {
    Terminate();
    // The quotes keep a path with spaces together as the program name.
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // CreateProcess takes a writable, zero-terminated command line, hence the copy.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(0, buffer.data(), 0, 0, inheritHandles, 0, 0, 0, &startup, &info))
        return false;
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
    // On a timeout the caller's exitCode is left untouched.
    if (ended && exitCode) GetExitCodeProcess(process_.get(), exitCode);
    return ended;
}

void ChildProcess::Terminate() {
    if (!process_) return;
    if (Running()) {
        TerminateProcess(process_.get(), 1);
        // TerminateProcess only begins the ending, so this waits for it, at most five seconds.
        WaitForSingleObject(process_.get(), 5000);
    }
    process_.reset();
    thread_.reset();
    id_ = 0;
}

namespace {

// When the process began; 0 when it cannot be opened.
ULONGLONG StartTime(DWORD processId) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    FILETIME created, ended, kernel, user;
    if (!process || !GetProcessTimes(process.get(), &created, &ended, &kernel, &user)) return 0;
    return ((ULONGLONG)created.dwHighDateTime << 32) | created.dwLowDateTime;
}

} // namespace

std::vector<DWORD> ChildProcessesNamed(DWORD parentId, const std::string& exeName) {
    std::vector<DWORD> children;
    // A process that began before the parent is the child of an earlier process whose
    // identifier the parent was given again.
    const ULONGLONG parentStart = StartTime(parentId);
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE) {
        // Released because INVALID_HANDLE_VALUE is not a handle to close.
        snapshot.release();
        return children;
    }
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more;
         more = Process32Next(snapshot.get(), &entry)) {
        // A child that cannot be opened has start time 0 and is left out, unless the parent's is 0
        // too; then the times exclude nothing.
        if (entry.th32ParentProcessID == parentId &&
            lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0 &&
            StartTime(entry.th32ProcessID) >= parentStart)
            children.push_back(entry.th32ProcessID);
    }
    return children;
}

bool WaitProcessEnds(DWORD processId, DWORD timeoutMs) {
    // While this handle is open the identifier cannot pass to another process.
    KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) return true;
    return WaitFor([&] { return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0; },
                   timeoutMs);
}

int ThreadCountOf(DWORD processId) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == processId) ++count;
    CloseHandle(snapshot);
    return count;
}

} // namespace tvixtest
