// Lists the tree's levels on a thread of its own, so that reading thousands of windows never holds
// the window's thread: the window asks for levels, and each list finished waits in a slot the
// window takes from when the message posted to it (which carries nothing) arrives.
#pragma once

#include "DesktopWindows.h"
#include "win32/Handles.h"
#include <windows.h>
#include <vector>

class LevelLister {
  public:
    LevelLister() = default;
    ~LevelLister() { Stop(); }
    LevelLister(const LevelLister&) = delete;
    LevelLister& operator=(const LevelLister&) = delete;

    // Starts the thread; a finished list is told by posting the message to the window.
    bool Start(HWND told, UINT message);
    // The levels to list (added to those not yet begun); lists for the other setting of hidden
    // windows not yet begun are given up.
    void Ask(const std::vector<LevelKey>& levels, bool hiddenShown);
    // The lists finished since the last call, the newest of each level only.
    std::vector<LevelList> TakeFinished();
    // Ends the thread and waits for it; a list being read is cut short. Nothing is posted after.
    void Stop();

  private:
    static DWORD WINAPI Run(LPVOID lister);
    void Work();
    void Finish(LevelList list);

    // Guards the asked levels and the finished lists; held only to move them, never while reading.
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<LevelKey> asked_;
    bool askedHiddenShown_ = true;
    std::vector<LevelList> finished_;
    KernelHandle wake_;
    KernelHandle thread_;
    volatile LONG stop_ = 0;
    // 1 while a message is on its way that will take the finished lists.
    volatile LONG told_ = 0;
    HWND window_ = 0;
    UINT message_ = 0;
};
