// The bounded calls on a window whose thread has stopped: they return at once, a hung window
// holds no more than one helper thread per setting, and it ends with the last value asked for.
#include "win32/BoundedCalls.h"
#include "tests/support/Waiting.h"
#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <thread>

using namespace tvixtest;

namespace {

int ThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

// A window on a thread of its own that answers nothing until released, then pumps messages
// until the window is destroyed.
class StuckWindow {
  public:
    StuckWindow()
        : created_(CreateEventA(0, TRUE, FALSE, 0)), release_(CreateEventA(0, TRUE, FALSE, 0)) {
        owner_ = std::thread([this] {
            window_ = CreateWindowExA(0, "Static", "stuck", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
            SetEvent(created_);
            WaitForSingleObject(release_, INFINITE);
            MSG msg;
            while (IsWindow(window_) && GetMessageA(&msg, 0, 0, 0) > 0)
                DispatchMessageA(&msg);
        });
        WaitForSingleObject(created_, INFINITE);
    }
    ~StuckWindow() {
        Release();
        PostMessageA(window_, WM_CLOSE, 0, 0);
        owner_.join();
        CloseHandle(created_);
        CloseHandle(release_);
    }
    HWND Window() const { return window_; }
    void Release() { SetEvent(release_); }

  private:
    HANDLE created_, release_;
    HWND window_ = 0;
    std::thread owner_;
};

TEST(TargetCallsTest, CallsOnAHungWindowShareOneHelperPerSettingAndTheLastOneLands) {
    StuckWindow stuck;
    HWND window = stuck.Window();
    const int threadsBefore = ThreadsOfThisProcess();
    // The extended style, since a whole style word would carry the enable flag with it.
    const LONG styleBefore = GetWindowLongA(window, GWL_EXSTYLE);

    for (int click = 1; click <= 30; ++click) {
        EnableTargetWindow(window, click % 2 == 1); // ends disabled
        SetTargetWindowLong(window, GWL_EXSTYLE,
                            styleBefore | (click % 2 ? WS_EX_TOOLWINDOW : WS_EX_CLIENTEDGE));
    }
    // One helper per setting, however many clicks: the calls after the first hand their value to
    // the helper already waiting on the window instead of waiting themselves.
    EXPECT_LE(ThreadsOfThisProcess(), threadsBefore + 2);
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(styleBefore, GetWindowLongA(window, GWL_EXSTYLE));

    stuck.Release();
    EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(window); }));
    EXPECT_TRUE(WaitFor(
        [&] { return GetWindowLongA(window, GWL_EXSTYLE) == (styleBefore | WS_EX_CLIENTEDGE); }));
    EXPECT_TRUE(WaitFor([&] { return ThreadsOfThisProcess() <= threadsBefore; }))
        << ThreadsOfThisProcess() << " threads, " << threadsBefore << " before";

    // Answering again, the window is served at once and by a fresh helper.
    EnableTargetWindow(window, TRUE);
    EXPECT_TRUE(IsWindowEnabled(window));
}

} // namespace
