// A program the test starts as its own process, terminated when the test lets go of it.
#pragma once

#include <windows.h>
#include <string>

namespace tvixtest {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::string& exe, const std::string& arguments = "");
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    bool Running() const;
    // Waits for the process to end; false when it is still running at the deadline.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Terminate();

  private:
    PROCESS_INFORMATION info_ = {};
};

} // namespace tvixtest
