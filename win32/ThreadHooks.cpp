// Hooks set on single threads, each thread once, and held while that thread lives.
#include "ThreadHooks.h"
#include <algorithm>

ThreadHooks::ThreadHooks(int kind, HOOKPROC procedure, HMODULE module)
    : kind_(kind), procedure_(procedure), module_(module) {}

bool ThreadHooks::Covers(DWORD thread) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.thread == thread; });
}

bool ThreadHooks::Cover(DWORD thread) {
    if (!thread || !procedure_) return false;
    if (Covers(thread)) return true;
    // A new thread is rare: the moment to let go of the ones that have ended.
    DropEnded();
    KernelHandle watch(OpenThread(SYNCHRONIZE, FALSE, thread));
    if (!watch) return false;
    HookHandle hook(SetWindowsHookExW(kind_, procedure_, module_, thread));
    if (!hook) return false;
    entries_.push_back(Entry{thread, std::move(watch), std::move(hook)});
    return true;
}

std::vector<DWORD> ThreadHooks::Threads() const {
    std::vector<DWORD> threads;
    for (const Entry& e : entries_)
        threads.push_back(e.thread);
    return threads;
}

void ThreadHooks::Uncover(DWORD thread) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.thread == thread; }),
                   entries_.end());
}

void ThreadHooks::DropEnded() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) {
                                      return WaitForSingleObject(e.watch.get(), 0) == WAIT_OBJECT_0;
                                  }),
                   entries_.end());
}

void ThreadHooks::Clear() {
    entries_.clear();
}
