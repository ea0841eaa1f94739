// The soak's once-a-second look at Tvix from another thread: a bounded ping of its dialog, the
// delay of its posted queue, and its memory, threads and handles.
#pragma once

#include "SoakReport.h"
#include <atomic>
#include <windows.h>

class SoakMonitor {
  public:
    // The field is a read-only edit of Tvix whose text limit nothing else sets: a posted
    // EM_SETLIMITTEXT changes nothing a user sees, and EM_GETLIMITTEXT tells when it was handled.
    SoakMonitor(SoakReport& report, HWND dialog, HWND limitField, HANDLE tvix, DWORD tvixId);
    ~SoakMonitor();
    void Start();
    void Stop();
    bool TvixEnded() const { return tvixEnded_; }

  private:
    static DWORD WINAPI Run(LPVOID self);
    void Once();

    SoakReport& report_;
    HWND dialog_, limitField_;
    HANDLE tvix_;
    DWORD tvixId_;
    HANDLE thread_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> tvixEnded_{false};
    WPARAM nextLimit_ = 20001;
};
