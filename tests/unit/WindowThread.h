// A thread of the test's own process with one window, pumping its messages until it is ended.
#pragma once

#include <windows.h>
#include <thread>

namespace tvixtest {

class WindowThread {
  public:
    // The window is a pop-up of the class, made on the new thread before the constructor returns;
    // a subclassed one gets DefWindowProc in place of its class's procedure.
    explicit WindowThread(bool subclassed = false, const char* className = "Static") {
        HANDLE ready = CreateEventA(0, TRUE, FALSE, 0);
        thread_ = std::thread([=] {
            window_ =
                CreateWindowExA(0, className, "thread window", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
            if (subclassed) SetWindowLongA(window_, GWL_WNDPROC, (LONG)(LONG_PTR)DefWindowProcA);
            id_ = GetCurrentThreadId();
            SetEvent(ready);
            MSG msg;
            while (GetMessageA(&msg, 0, 0, 0) > 0)
                DispatchMessageA(&msg);
            DestroyWindow(window_);
        });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~WindowThread() { End(); }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    HWND Window() const { return window_; }
    DWORD Id() const { return id_; }
    // Ends the thread and waits until it has gone.
    void End() {
        if (!thread_.joinable()) return;
        PostThreadMessageA(id_, WM_QUIT, 0, 0);
        thread_.join();
    }

  private:
    std::thread thread_;
    HWND window_ = 0;
    DWORD id_ = 0;
};

} // namespace tvixtest
