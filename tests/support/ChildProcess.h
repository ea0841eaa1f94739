// A program the test starts as its own process, terminated when the test lets go of it; and the
// processes another program started.
#pragma once

#include "win32/Handles.h"
#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The process inherits this one's inheritable handles only when asked.
    bool Start(const std::string& exe, const std::string& arguments = "",
               bool inheritHandles = false);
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

// The running processes that the parent started from a program of this file name (any case):
// those that name it as their parent and began after it.
std::vector<DWORD> ChildProcessesNamed(DWORD parentId, const std::string& exeName);
// The threads the system lists for the process (-1 when they cannot be listed).
int ThreadCountOf(DWORD processId);
// Waits until the process has ended; true when it has (or cannot be found).
bool WaitProcessEnds(DWORD processId, DWORD timeoutMs);

} // namespace tvixtest
