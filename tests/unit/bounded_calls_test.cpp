// The bounded calls on a window whose thread has stopped: they return at once, a hung window
// holds no more than one helper thread per setting, and it ends with the last value asked for.
#include "win32/BoundedCalls.h"
#include "tests/support/Waiting.h"
#include "tests/unit/HungWindows.h"
#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <thread>
#include <vector>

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

TEST(TargetCallsTest, CallsOnAHungWindowShareOneHelperPerSettingAndTheLastOneLands) {
    HungWindows stuck;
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

// Forty edits, each of its own hung window: helpers are started up to their bound and no further,
// the edits beyond it are refused at once rather than left waiting on a thread of their own, and
// once the windows answer again only the edits attempted land.
TEST(TargetCallsTest, HelpersStopAtTheirBoundAndEditsBeyondItAreRefused) {
    const int edits = 40;
    HungWindows stuck(edits);
    const int threadsBefore = ThreadsOfThisProcess();
    const LONG styleBefore = GetWindowLongA(stuck.Window(), GWL_EXSTYLE);
    int attempted = 0;
    std::vector<bool> taken;
    for (int i = 0; i < edits; ++i) {
        bool result = SetTargetWindowLong(stuck.Window(i), GWL_EXSTYLE,
                                          styleBefore | WS_EX_TOOLWINDOW);
        taken.push_back(result);
        attempted += result;
        EXPECT_LE(ThreadsOfThisProcess(), threadsBefore + helperThreadLimit) << "edit " << i;
    }
    EXPECT_EQ(helperThreadLimit, attempted);
    // A hung window's other settings are refused too while every helper is held.
    EXPECT_FALSE(EnableTargetWindow(stuck.Window(edits - 1), FALSE));
    EXPECT_FALSE(RedrawTargetNow(stuck.Window(edits - 1), RDW_INVALIDATE));
    EXPECT_LE(ThreadsOfThisProcess(), threadsBefore + helperThreadLimit);

    stuck.Release();
    EXPECT_TRUE(WaitFor([&] { return ThreadsOfThisProcess() <= threadsBefore; }))
        << ThreadsOfThisProcess() << " threads, " << threadsBefore << " before";
    for (int i = 0; i < edits; ++i) {
        SCOPED_TRACE(i);
        LONG wanted = taken[i] ? (styleBefore | WS_EX_TOOLWINDOW) : styleBefore;
        EXPECT_TRUE(WaitFor([&] { return GetWindowLongA(stuck.Window(i), GWL_EXSTYLE) == wanted; }));
    }
    // The helpers free again, an edit is attempted at once.
    EXPECT_TRUE(SetTargetWindowLong(stuck.Window(edits - 1), GWL_EXSTYLE, styleBefore));
    EXPECT_TRUE(IsWindowEnabled(stuck.Window(edits - 1)));
}

} // namespace
