// What the soak reads of a process from outside: its memory, threads and handles.
#pragma once

#include <windows.h>
#include <map>

struct ProcessReading {
    bool ok = false;
    double privateKb = 0; // committed private memory (PagefileUsage; Wine leaves PrivateUsage 0)
    double workingSetKb = 0;
    int threads = 0; // threads the toolhelp snapshot lists for the process
    int handles = 0; // handles the system's handle table lists for the process
};

// The process handle needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
ProcessReading ReadProcess(HANDLE process, DWORD processId);

int ThreadCount(DWORD processId);
// Counted in the system's handle table: GetProcessHandleCount answers 0 under Wine 8.
int HandleCount(DWORD processId);
// The same handles counted by their object type's number.
std::map<int, int> HandlesByType(DWORD processId);
