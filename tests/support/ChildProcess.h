// A program the test starts as its own process, terminated when the test lets go of it.
#pragma once

#include "win32/Handles.h"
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
    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.get(); }
    bool Running() const;
    // Waits for the process to end; false when it is still running at the deadline.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Terminate();

  private:
    KernelHandle process_, thread_;
    DWORD id_ = 0;
};

} // namespace tvixtest
