// The tree's lister thread: levels asked for, read in turn, and handed back under a lock.
#include "LevelLister.h"
#include <algorithm>

namespace {

struct Locked {
    explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Locked() { ReleaseSRWLockExclusive(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    SRWLOCK& lock_;
};

} // namespace

bool LevelLister::Start(HWND told, UINT message) {
    if (thread_) return true;
    window_ = told;
    message_ = message;
    stop_ = 0;
    told_ = 0;
    wake_ = KernelHandle(CreateEventW(0, FALSE, FALSE, 0));
    if (!wake_) return false;
    thread_ = KernelHandle(CreateThread(0, 0, Run, this, 0, 0));
    return bool(thread_);
}

void LevelLister::Ask(const std::vector<LevelKey>& levels, bool hiddenShown) {
    if (!thread_ || levels.empty()) return;
    {
        Locked locked(lock_);
        if (hiddenShown != askedHiddenShown_) asked_.clear();
        askedHiddenShown_ = hiddenShown;
        for (LevelKey level : levels)
            if (std::find(asked_.begin(), asked_.end(), level) == asked_.end())
                asked_.push_back(level);
    }
    SetEvent(wake_.get());
}

std::vector<LevelList> LevelLister::TakeFinished() {
    // Cleared before the lists are taken: a list finished after this is told again.
    InterlockedExchange(&told_, 0);
    std::vector<LevelList> lists;
    Locked locked(lock_);
    lists.swap(finished_);
    return lists;
}

void LevelLister::Stop() {
    if (!thread_) return;
    InterlockedExchange(&stop_, 1);
    SetEvent(wake_.get());
    WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
    wake_.reset();
    Locked locked(lock_);
    asked_.clear();
    finished_.clear();
}

DWORD WINAPI LevelLister::Run(LPVOID lister) {
    static_cast<LevelLister*>(lister)->Work();
    return 0;
}

void LevelLister::Work() {
    while (WaitForSingleObject(wake_.get(), INFINITE) == WAIT_OBJECT_0 && !stop_) {
        for (;;) {
            LevelKey level;
            bool hiddenShown;
            {
                Locked locked(lock_);
                if (asked_.empty()) break;
                level = asked_.front();
                asked_.erase(asked_.begin());
                hiddenShown = askedHiddenShown_;
            }
            LevelList list = ListLevel(level, hiddenShown, &stop_);
            if (stop_) return;
            Finish(std::move(list));
        }
    }
}

void LevelLister::Finish(LevelList list) {
    {
        Locked locked(lock_);
        auto same = std::find_if(finished_.begin(), finished_.end(),
                                 [&](const LevelList& other) { return other.level == list.level; });
        if (same == finished_.end())
            finished_.push_back(std::move(list));
        else if (same->sequence < list.sequence)
            *same = std::move(list);
    }
    if (InterlockedExchange(&told_, 1) == 0) PostMessageW(window_, message_, 0, 0);
}
