// The message log on 64-bit Windows, in a 64-bit prefix where Tvix runs under WoW64 beside its
// companion: a 64-bit window's log through the companion's TvixHook64.dll shows the known sequence
// with its words whole, a 32-bit window's through Tvix's own hooks as before; a companion killed
// while it carries a log stops that log and leaves the target nothing of it, and is started again
// for a new log; and a Tvix killed while it logs leaves neither fixture anything of its logs.
#include "res/resource.h"
#include "tests/e2e/MessagesSequence.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/MessagesDriver.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/Paths.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "win32/Bitness.h"
#include <gtest/gtest.h>

using namespace tvixtest;

namespace {

struct Bitnesses {
    const char* what;
    bool wide;
};

class MessagesWow64Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RunsOn64BitWindows()) << "this suite runs in a 64-bit prefix";
        ASSERT_TRUE(narrow.Start("messages"));
        ASSERT_TRUE(wide.Start("messages", Fixture64ExePath()));
        ASSERT_TRUE(tvix.StartEnglish());
        ASSERT_TRUE(WaitFor(
            [&] { return ChildProcessesNamed(tvix.Id(), "TvixHelper64.exe").size() == 1; }, 10000));
    }
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }

    Fixture& Of(bool isWide) { return isWide ? wide : narrow; }

    // Spies on the window, freezes and opens a Messages window on it; a 64-bit window's log waits
    // for the companion's hello.
    HWND OpenOn(HWND window) {
        HWND messages = 0;
        WaitFor(
            [&] {
                if (messages) CloseMessages(messages);
                if (tvix.Text(IDC_HOOK) == "&Hook") {
                    ClickSteadily(tvix.Control(IDC_HOOK));
                    if (!WaitForText(tvix, IDC_HOOK, "&Unhook")) return false;
                }
                if (!SpyOn(tvix, window)) return false;
                ClickSteadily(tvix.Control(IDC_HOOK));
                if (!WaitForText(tvix, IDC_HOOK, "&Hook")) return false;
                messages = OpenMessagesFromButton(tvix);
                return messages && MessagesStatus(messages).find("companion") == std::string::npos;
            },
            20000);
        return messages;
    }

    Fixture narrow, wide;
    Tvix tvix;
};

bool Kill(DWORD process) {
    HANDLE handle = OpenProcess(PROCESS_TERMINATE, FALSE, process);
    if (!handle) return false;
    bool killed = TerminateProcess(handle, 9) != 0;
    CloseHandle(handle);
    return killed && WaitProcessEnds(process, 5000);
}

const Bitnesses bitnesses[] = {{"a 32-bit fixture under WoW64", false},
                               {"a 64-bit fixture, through the companion", true}};

TEST_F(MessagesWow64Test, TheKnownSequenceShowsWholeInBothBitnesses) {
    for (const Bitnesses& b : bitnesses) {
        SCOPED_TRACE(b.what);
        Fixture& fixture = Of(b.wide);
        SequenceWindows windows = {fixture.Window(MessagesMain), fixture.Window(MessagesChild),
                                   fixture.Window(MessagesOther)};
        ASSERT_TRUE(windows.main);
        const LRESULT baseViews = fixture.Command(MessagesMappedViews);
        // Asked before any log opens: in the thread's scope the question would be a line too.
        const unsigned long long high = (unsigned long long)(DWORD)fixture.Command(MessagesTextHigh)
                                        << 32;
        HWND messages = OpenOn(windows.main);
        ASSERT_TRUE(messages);
        EXPECT_EQ(std::string::npos, MessagesStatus(messages).find("not"))
            << MessagesStatus(messages);
        EXPECT_EQ(baseViews + 1, fixture.Command(MessagesMappedViews));
        for (int scope : {(int)LogScopeWindow, (int)LogScopeThread}) {
            SCOPED_TRACE(scope);
            PickScope(messages, scope);
            ParkCursor();
            CopyAllLines(messages);
            ClearLines(messages);
            unsigned long long text = high | (DWORD)fixture.Command(MessagesRunSequence);
            std::vector<CopiedLine> lines = CopyAllLines(messages, IsEndMarker);
            ExpectSequence(lines, ExpectedSequence(scope, windows, text, b.wide), b.wide);
        }
        CloseMessages(messages);
        EXPECT_TRUE(WaitFor([&] { return fixture.Command(MessagesMappedViews) == baseViews; }))
            << "the target keeps none of the log";
    }
}

// Under Wine the killed companion's hooks stay on the fixture's thread, with nobody to take them
// off: Tvix's own detach is what makes the recorder let go, and the new log must not see each
// message twice through the old hooks and the new companion's.
TEST_F(MessagesWow64Test, AKilledCompanionStopsThe64BitLogAndANewOneLogsAgain) {
    Fixture& fixture = Of(true);
    SequenceWindows windows = {fixture.Window(MessagesMain), fixture.Window(MessagesChild),
                               fixture.Window(MessagesOther)};
    ASSERT_TRUE(windows.main);
    const LRESULT baseViews = fixture.Command(MessagesMappedViews);
    const LRESULT narrowBaseViews = narrow.Command(MessagesMappedViews);
    const unsigned long long high = (unsigned long long)(DWORD)fixture.Command(MessagesTextHigh)
                                    << 32;
    HWND narrowLog = OpenOn(narrow.Window(MessagesMain));
    ASSERT_TRUE(narrowLog);
    HWND messages = OpenOn(windows.main);
    ASSERT_TRUE(messages);
    ASSERT_EQ(baseViews + 1, fixture.Command(MessagesMappedViews));
    const std::vector<DWORD> companions = ChildProcessesNamed(tvix.Id(), "TvixHelper64.exe");
    ASSERT_EQ(1u, companions.size());

    ASSERT_TRUE(Kill(companions[0]));
    const std::string stopped = "The log stopped: the 64-bit companion has ended.";
    EXPECT_TRUE(
        WaitFor([&] { return MessagesStatus(messages).find(stopped) != std::string::npos; }, 10000))
        << MessagesStatus(messages);
    EXPECT_TRUE(WaitFor([&] { return fixture.Command(MessagesMappedViews) == baseViews; }))
        << "the target keeps none of the log";
    EXPECT_TRUE(Answers(windows.main));
    fixture.Command(MessagesRunSequence);
    EXPECT_TRUE(Answers(windows.main)) << "the fixture goes on under the dead companion's hooks";
    EXPECT_EQ(narrowBaseViews + 1, narrow.Command(MessagesMappedViews))
        << "a 32-bit thread's log does not depend on the companion";
    EXPECT_EQ(std::string::npos, MessagesStatus(narrowLog).find(stopped));

    // A new log of the window starts a companion again, and opens once it has greeted.
    CloseMessages(messages);
    messages = OpenOn(windows.main);
    ASSERT_TRUE(messages) << "no log opened with a new companion";
    std::vector<DWORD> now = ChildProcessesNamed(tvix.Id(), "TvixHelper64.exe");
    ASSERT_EQ(1u, now.size());
    EXPECT_NE(companions[0], now[0]);
    EXPECT_EQ(baseViews + 1, fixture.Command(MessagesMappedViews));
    ParkCursor();
    CopyAllLines(messages);
    ClearLines(messages);
    unsigned long long text = high | (DWORD)fixture.Command(MessagesRunSequence);
    ExpectSequence(CopyAllLines(messages, IsEndMarker),
                   ExpectedSequence(LogScopeWindow, windows, text, true), true);
    CloseMessages(messages);
    CloseMessages(narrowLog);
    EXPECT_TRUE(WaitFor([&] { return fixture.Command(MessagesMappedViews) == baseViews; }));
    EXPECT_TRUE(WaitFor([&] { return narrow.Command(MessagesMappedViews) == narrowBaseViews; }));
}

// Last: a killed Tvix's hooks stay in this rig's Wine for as long as it runs.
TEST_F(MessagesWow64Test, ZKilledWhileLoggingTvixLeavesNeitherFixtureAnythingOfItsLogs) {
    LRESULT baseViews[2];
    for (const Bitnesses& b : bitnesses) {
        Fixture& fixture = Of(b.wide);
        baseViews[b.wide] = fixture.Command(MessagesMappedViews);
        HWND messages = OpenOn(fixture.Window(MessagesMain));
        ASSERT_TRUE(messages) << b.what;
        ASSERT_EQ(baseViews[b.wide] + 1, fixture.Command(MessagesMappedViews)) << b.what;
    }
    tvix.Process().Terminate();
    ASSERT_TRUE(WaitProcessEnds(tvix.Id(), 5000));
    for (const Bitnesses& b : bitnesses) {
        SCOPED_TRACE(b.what);
        Fixture& fixture = Of(b.wide);
        EXPECT_TRUE(WaitFor(
            [&] {
                // The recorder looks at whether Tvix runs every so many messages.
                fixture.Command(MessagesSendMany, 1100);
                return fixture.Command(MessagesMappedViews) == baseViews[b.wide];
            },
            10000));
        EXPECT_TRUE(Answers(fixture.Window(MessagesMain)));
    }
}

} // namespace
