// Windows on a thread of the test's own that answer nothing until released, then pump messages
// until they are destroyed with the object.
#pragma once

#include <windows.h>
#include <thread>
#include <vector>

namespace tvixtest {

class HungWindows {
  public:
    explicit HungWindows(int count = 1)
        : created_(CreateEventA(0, TRUE, FALSE, 0)), release_(CreateEventA(0, TRUE, FALSE, 0)) {
        owner_ = std::thread([this, count] {
            for (int i = 0; i < count; ++i)
                windows_.push_back(
                    CreateWindowExA(0, "Static", "stuck", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0));
            SetEvent(created_);
            WaitForSingleObject(release_, INFINITE);
            MSG msg;
            while (IsWindow(windows_.front()) && GetMessageA(&msg, 0, 0, 0) > 0)
                DispatchMessageA(&msg);
            for (HWND window : windows_)
                DestroyWindow(window);
        });
        WaitForSingleObject(created_, INFINITE);
    }
    ~HungWindows() {
        Release();
        PostMessageA(windows_.front(), WM_CLOSE, 0, 0);
        owner_.join();
        CloseHandle(created_);
        CloseHandle(release_);
    }
    HungWindows(const HungWindows&) = delete;
    HungWindows& operator=(const HungWindows&) = delete;

    HWND Window(int i = 0) const { return windows_[i]; }
    void Release() { SetEvent(release_); }

  private:
    HANDLE created_, release_;
    std::vector<HWND> windows_;
    std::thread owner_;
};

} // namespace tvixtest
