// Hooks set on single threads, each thread once, and held while that thread lives.
#pragma once

#include <windows.h>
#include "Handles.h"
#include <vector>

// One hook procedure set on each thread that asks for it. A thread is watched through a handle of
// its own, which also keeps its identifier from being given to a new thread while the set names it.
class ThreadHooks {
  public:
    // The procedure lives in the module (a library, for threads of other processes).
    ThreadHooks(int kind, HOOKPROC procedure, HMODULE module);
    ThreadHooks(const ThreadHooks&) = delete;
    ThreadHooks& operator=(const ThreadHooks&) = delete;

    // Sets the hook on the thread unless it carries it already; true when it carries it. A thread
    // that cannot be watched gets no hook: its identifier could come back for another thread.
    bool Cover(DWORD thread);
    bool Covers(DWORD thread) const;
    // Removes the thread's hook, if it carries one.
    void Uncover(DWORD thread);
    // Removes the hooks of the threads that have ended.
    void DropEnded();
    // Removes every hook.
    void Clear();
    int Count() const { return (int)entries_.size(); }
    std::vector<DWORD> Threads() const;

  private:
    struct Entry {
        DWORD thread;
        KernelHandle watch; // the thread, signalled once it has ended
        HookHandle hook;
    };
    int kind_;
    HOOKPROC procedure_;
    HMODULE module_;
    std::vector<Entry> entries_;
};
