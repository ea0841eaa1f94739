// Hooks set on single threads: once per thread however often asked, gone once the thread has ended
// or the set is cleared.
#include "tests/unit/WindowThread.h"
#include "win32/ThreadHooks.h"
#include <gtest/gtest.h>
#include <atomic>

using namespace tvixtest;

namespace {

constexpr UINT countedMessage = WM_APP + 21;
std::atomic<int> hookCalls{0};

LRESULT CALLBACK CountCalls(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* call = (const CWPRETSTRUCT*)lParam;
    if (code >= 0 && call->message == countedMessage) ++hookCalls;
    return CallNextHookEx(0, code, wParam, lParam);
}

// How many times the thread's hooks saw one message sent to its window. A send to another thread
// returns before that thread's WH_CALLWNDPROCRET hooks have run; a second send returns after.
int HookCallsForOneSend(HWND window) {
    int before = hookCalls;
    SendMessageA(window, countedMessage, 0, 0);
    SendMessageA(window, WM_NULL, 0, 0);
    return hookCalls - before;
}

TEST(ThreadHooksTest, EachThreadIsHookedOnceAndLetGoWhenItEndsOrTheSetIsCleared) {
    WindowThread first, second;
    ThreadHooks hooks(WH_CALLWNDPROCRET, CountCalls, GetModuleHandleA(0));
    ASSERT_EQ(0, HookCallsForOneSend(first.Window()));

    for (int ask = 0; ask < 5; ++ask)
        ASSERT_TRUE(hooks.Cover(first.Id()));
    EXPECT_EQ(1, hooks.Count());
    EXPECT_EQ(1, HookCallsForOneSend(first.Window())) << "one hook, however often asked";
    EXPECT_EQ(0, HookCallsForOneSend(second.Window())) << "only the thread asked for";

    ASSERT_TRUE(hooks.Cover(second.Id()));
    EXPECT_EQ(2, hooks.Count());
    EXPECT_EQ(1, HookCallsForOneSend(second.Window()));

    first.End();
    EXPECT_TRUE(hooks.Covers(first.Id())) << "until the set looks";
    hooks.DropEnded();
    EXPECT_FALSE(hooks.Covers(first.Id()));
    EXPECT_TRUE(hooks.Covers(second.Id()));
    EXPECT_EQ(1, hooks.Count());

    hooks.Clear();
    EXPECT_EQ(0, hooks.Count());
    EXPECT_EQ(0, HookCallsForOneSend(second.Window()));
}

TEST(ThreadHooksTest, NoThreadNoHook) {
    ThreadHooks hooks(WH_CALLWNDPROCRET, CountCalls, GetModuleHandleA(0));
    WindowThread ended;
    DWORD gone = ended.Id();
    ended.End();
    EXPECT_FALSE(hooks.Cover(0));
    EXPECT_FALSE(hooks.Cover(gone));
    EXPECT_EQ(0, hooks.Count());
}

} // namespace
