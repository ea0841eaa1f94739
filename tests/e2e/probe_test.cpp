// The subclass probe end to end: the responder inside the fixture's process, Tvix's "Window is
// subclassed" check box and the answer posted back to it, hostile senders, targets that answer late or not
// at all, and application classes that never see a probe.
#include "res/resource.h"
#include "tests/e2e/NestedProbeCase.h"
#include "tests/fixture/BitnessProtocol.h"
#include "tests/fixture/ProbeProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/Mouse.h"
#include "tests/support/Paths.h"
#include "tests/support/ProbeDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/RemoteMemory.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <set>

using namespace tvixtest;

namespace {

// Well above Tvix's bounded wait for a target, so the wait always runs out first.
constexpr DWORD longerThanTheTimeoutMs = 1500;

std::set<HWND> AsSet(const std::vector<HWND>& windows) {
    return std::set<HWND>(windows.begin(), windows.end());
}

DWORD ThreadOf(HWND window) {
    return GetWindowThreadProcessId(window, 0);
}

// The allocations that appeared since `before`.
std::set<DWORD_PTR> NewSlots(HANDLE process, const std::set<DWORD_PTR>& before) {
    std::set<DWORD_PTR> added;
    for (DWORD_PTR slot : SlotShapedAllocations(process))
        if (!before.count(slot)) added.insert(slot);
    return added;
}

// ---- The responder, probed by the driver with the responder set on the fixture's thread --------

class ResponderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("probe_windows"));
        ASSERT_TRUE(responder.Install(ThreadOf(Target(ProbePlain))));
    }

    HWND Target(int role) const { return fixture.Window(role); }

    Fixture fixture;
    InstalledResponder responder;
};

struct ExpectedAnswer {
    int role;
    LONG answer;
    const char* what;
};

const ExpectedAnswer expectedAnswers[] = {
    {ProbeSubclassed, 1, "procedure replaced through GWL_WNDPROC"},
    {ProbePlain, 0, "global class"},
    {ProbeLocal, 0, "local class: the probe is made with the class's own module"},
    {ProbeMdiClient, 0, "MDIClient"},
    {ProbeMdiClientSubclassed, 1, "MDIClient with a replaced procedure"},
    {ProbeEditSubclassed, 1, "child Edit with a replaced procedure"},
    {ProbeButton, 0, "child Button"},
    {ProbeLongName, -1, "class name cut to 127 characters names no class"},
};

TEST_F(ResponderTest, AnswersOneZeroOrMinusOneEachTimeItIsAsked) {
    for (const ExpectedAnswer& e : expectedAnswers) {
        SCOPED_TRACE(e.what);
        for (int time = 0; time < 3; ++time) {
            SCOPED_TRACE(time);
            LONG answer = 99;
            ASSERT_TRUE(ProbeFromDriver(Target(e.role), &answer));
            EXPECT_EQ(e.answer, answer);
        }
    }
    // The messages reached the targets' own procedures before the responder answered.
    EXPECT_EQ(3, fixture.Count(ProbeArrivals + ProbeSubclassed));
    EXPECT_EQ(3, fixture.Count(ProbeArrivals + ProbePlain));
    EXPECT_EQ(3, fixture.Count(ProbeArrivals + ProbeLocal));
}

TEST_F(ResponderTest, ProbeWindowsNeverShowAndNoneRemainsAfterManyProbes) {
    DWORD thread = ThreadOf(Target(ProbePlain));
    std::set<HWND> before = AsSet(AllThreadWindows(thread));
    for (const ExpectedAnswer& e : expectedAnswers)
        ASSERT_TRUE(IsWindowVisible(Target(e.role)));

    const int rounds = 25;
    int probesMade = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const ExpectedAnswer& e : expectedAnswers) {
            LONG answer = 99;
            ASSERT_TRUE(ProbeFromDriver(Target(e.role), &answer));
            ASSERT_EQ(e.answer, answer) << e.what;
            if (e.answer != -1) ++probesMade;
        }
    }

    EXPECT_EQ(before, AsSet(AllThreadWindows(thread)));
    EXPECT_EQ(probesMade, fixture.Count(ProbesCreated));
    EXPECT_EQ(probesMade, fixture.Count(ProbesDestroyed));
    EXPECT_EQ(0, fixture.Count(ProbesShown));
}

// ---- Tvix as a user runs it -------------------------------------------------------------------

// Fixture::Start and Tvix::Start park the cursor in the desktop's corner. The desktop window
// answers 1, so a test that needs another previous answer does not move the mouse before it has
// one: Wine may report the desktop late once the cursor leaves it.
class TvixProbeTest : public ::testing::Test {
  protected:
    bool StartTvix() {
        if (!tvix.StartEnglish()) return false;
        spy = ProbeSpy(tvix.Dialog());
        return true;
    }

    // Starts the scenario and Tvix, and lets Tvix answer the role's window once: its thread then
    // carries the responder and the box a known answer. `before` gets the slots held then.
    bool StartAndAnswer(const char* scenario, int role, int box) {
        if (!windows.Start(scenario) || !StartTvix()) return false;
        process = windows.Process().Handle();
        if (!spy.Report(windows.Window(role)) || !spy.WaitForBox(box)) return false;
        before = SlotShapedAllocations(process);
        return true;
    }

    Fixture windows;
    Tvix tvix;
    ProbeSpy spy{0};
    HANDLE process = 0;
    std::set<DWORD_PTR> before;
};

TEST_F(TvixProbeTest, BoxShowsEachAnswerAndNoSlotStaysBehind) {
    ASSERT_TRUE(windows.Start("probe_windows"));
    ASSERT_TRUE(StartTvix());
    HANDLE process = windows.Process().Handle();
    // The library is mapped into the fixture once its thread has met a hooked event.
    ASSERT_TRUE(spy.HoverUntil(windows.Window(ProbeButton), BST_UNCHECKED));
    ASSERT_TRUE(WaitFor([&] { return windows.Command(ProbeHookModule) != 0; }));
    std::set<DWORD_PTR> before = SlotShapedAllocations(process);

    // Each answer differs from the one before it, so the box shows when each query is over.
    const struct {
        int role;
        int box;
    } steps[] = {
        {ProbeSubclassed, BST_CHECKED},          {ProbeLocal, BST_UNCHECKED},
        {ProbeEditSubclassed, BST_CHECKED},      {ProbePlain, BST_UNCHECKED},
        {ProbeLongName, BST_INDETERMINATE},      {ProbeMdiClient, BST_UNCHECKED},
        {ProbeMdiClientSubclassed, BST_CHECKED},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.role);
        EXPECT_TRUE(spy.HoverUntil(windows.Window(step.role), step.box));
        EXPECT_TRUE(WaitFor([&] { return NewSlots(process, before).empty(); }, 2000));
    }
    EXPECT_EQ(0, windows.Count(ProbesShown));
}

// An answer that cannot be had shows as undetermined, never as the previous target's answer.
// Each window is probed in its own character set (read in the other one, a procedure comes back as
// a call handle) and with its class's own module: Unicode and ANSI edits, buttons and windows of
// local classes, plain and subclassed, all answer right.
TEST_F(TvixProbeTest, EveryWindowAnswersInItsOwnCharacterSet) {
    ASSERT_TRUE(windows.Start("bitness"));
    ASSERT_TRUE(StartTvix());
    for (const bitness::ProbeCase& c : bitness::probeCases) {
        SCOPED_TRACE(c.what);
        HWND window = windows.Window(c.role);
        ASSERT_EQ(c.unicode, IsWindowUnicode(window) != FALSE);
        EXPECT_TRUE(spy.HoverUntil(window, c.answer ? BST_CHECKED : BST_UNCHECKED))
            << "box " << spy.Box();
    }
}

TEST_F(TvixProbeTest, ProcessThatCannotBeOpenedIsNotProbedAndShowsUndetermined) {
    Fixture locked;
    ASSERT_TRUE(locked.Start("probe_locked"));
    ASSERT_TRUE(locked.Command(ProbeLock, 0));
    ASSERT_FALSE(OpenProcess(PROCESS_VM_OPERATION, FALSE, locked.Id()));
    ASSERT_TRUE(windows.Start("probe_windows"));
    ASSERT_TRUE(StartTvix());

    // First refresh after start, though the target is subclassed.
    ASSERT_TRUE(spy.Report(locked.Window(ProbeSubclassed)));
    ASSERT_TRUE(spy.Report(0)); // handled only after the locked target's refresh
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());

    ASSERT_TRUE(spy.HoverUntil(windows.Window(ProbeSubclassed), BST_CHECKED));

    // A subclassed target, then one whose process cannot be opened, then no target at all.
    ASSERT_TRUE(spy.HoverUntil(locked.Window(ProbePlain), BST_INDETERMINATE));
    ASSERT_TRUE(spy.HoverUntil(windows.Window(ProbeSubclassed), BST_CHECKED));
    ASSERT_TRUE(spy.Report(0));
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());
    ASSERT_TRUE(spy.HoverUntil(windows.Window(ProbeSubclassed), BST_CHECKED));
    ASSERT_TRUE(spy.Report(VanishedWindow()));
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());

    // Nothing was ever sent into the locked process.
    EXPECT_EQ(0, locked.Count(ProbeArrivals + ProbeSubclassed));
    EXPECT_EQ(0, locked.Count(ProbeArrivals + ProbePlain));
}

// Tvix run from a copy whose hook library is renamed once Tvix has loaded it: no process started
// afterwards can map the library, so nothing answers there, and no answer comes back: the box
// shows "undetermined". The hook cannot report the mouse from
// such a process either; the driver posts the report instead, as 64-bit Windows would have the
// 32-bit hook post it from Tvix's own thread.
class UnmappedLibraryTest : public TvixProbeTest {
  protected:
    void TearDown() override {
        copy.Terminate();
        DeleteFileA((folder + "\\Tvix.exe").c_str());
        DeleteFileA((folder + "\\TvixHook.dll").c_str());
        DeleteFileA((folder + "\\TvixHook.moved").c_str());
        RemoveDirectoryA(folder.c_str());
    }

    bool StartCopy() {
        folder = TestDirectory() + "\\probe_unmapped";
        CreateDirectoryA(folder.c_str(), 0);
        std::string bin = BinDirectory() + "\\";
        if (!CopyFileA((bin + "Tvix.exe").c_str(), (folder + "\\Tvix.exe").c_str(), FALSE) ||
            !CopyFileA((bin + "TvixHook.dll").c_str(), (folder + "\\TvixHook.dll").c_str(), FALSE))
            return false;
        WriteSettings(FullSettings({Dword("Language", 0), Dword("NoSpyUnderYourself", 0)}));
        if (!copy.Start(folder + "\\Tvix.exe")) return false;
        if (!WaitFor([&] { return (dialog = FindProcessWindow(copy.Id(), "#32770", "Tarvix")); },
                     10000))
            return false;
        spy = ProbeSpy(dialog);
        return MoveFileExA((folder + "\\TvixHook.dll").c_str(),
                           (folder + "\\TvixHook.moved").c_str(), MOVEFILE_REPLACE_EXISTING);
    }

    std::string folder;
    ChildProcess copy;
    HWND dialog = 0;
};

TEST_F(UnmappedLibraryTest, TargetWithoutTheLibraryShowsUndetermined) {
    ASSERT_TRUE(StartCopy());
    ASSERT_TRUE(windows.Start("probe_windows"));
    HANDLE process = windows.Process().Handle();

    // Tvix's own Panel button has its procedure replaced: the previous answer is 1. The mouse
    // stays there: Tvix's other windows would answer 0.
    ASSERT_TRUE(spy.HoverUntil(FindDescendant(dialog, IDC_PANEL), BST_CHECKED));

    std::set<DWORD_PTR> before = SlotShapedAllocations(process);
    ASSERT_TRUE(spy.Report(windows.Window(ProbePlain)));
    // The probe arrived and the fence came back, yet no responder ran there.
    ASSERT_TRUE(WaitFor([&] { return windows.Count(ProbeArrivals + ProbePlain) == 1; }));
    EXPECT_EQ(0, windows.Command(ProbeHookModule));
    ASSERT_TRUE(spy.Report(0)); // handled only after that query
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());
    EXPECT_TRUE(WaitFor([&] { return NewSlots(process, before).empty(); }, 2000));
}

// A sender names the window that takes the answer and a serial, nothing else: whatever it passes,
// the responder writes nothing into the target's memory, and without a window to answer to it
// makes no probe window either. The addresses a responder that took lParam for a slot would have
// written through go as serials: pages of the target's own holding 0 and 1 among them.
TEST_F(TvixProbeTest, HostileSendersGetNoWriteWhateverTheyPass) {
    ASSERT_TRUE(windows.Start("probe_windows"));
    ASSERT_TRUE(StartTvix());
    HANDLE process = windows.Process().Handle();
    HWND target = windows.Window(ProbeSubclassed); // an answer there is 1

    // Tvix probes the target, which puts the responder on its thread, so the checks below are the
    // responder's own.
    ASSERT_TRUE(spy.Report(target));
    ASSERT_TRUE(spy.WaitForBox(BST_CHECKED));
    LONG answer = 0;
    ASSERT_TRUE(ProbeFromDriver(target, &answer));
    ASSERT_EQ(1, answer);
    LONG arrivalsBefore = windows.Count(ProbeArrivals + ProbeSubclassed);

    struct Hostile {
        const char* what;
        DWORD_PTR address;
        SIZE_T size;
    };
    auto at = [&](int kind) { return (DWORD_PTR)windows.Command(ProbeAddress, kind); };
    const Hostile cases[] = {
        {"null", 0, 0},
        {"0x10", 0x10, 0},
        {"freed memory", at(MemUnmapped), 0},
        {"reserved, not committed", at(MemReserved), 0},
        {"read-only page", at(MemReadOnly), 4},
        {"code", at(MemCode), 4},
        {"PAGE_GUARD page", at(MemGuard), 4},
        {"inside a heap block", at(MemHeapBlock), 4},
        {"base of the process heap", at(MemHeapBase), 4},
        {"stack", at(MemStack), 4},
        {"2 bytes before the end of a region", at(MemRegionEnd), 2},
        {"a page holding 7", at(MemOddValue), 4},
        {"base of a wider read-write allocation", at(MemWideAlloc), 4},
        {"a page of the target's own holding 0", at(MemZeroPage), 4},
        {"a page of the target's own holding 1", at(MemOnePage), 4},
    };
    // Sent with no window to answer to, with one that is gone, and with the driver's own.
    const struct {
        const char* what;
        HWND answerTo;
        bool answered;
    } senders[] = {
        {"no answer window", 0, false},
        {"a window that is gone", VanishedWindow(), false},
        {"the driver's window", DriverAnswerWindow(), true},
    };
    LONG sent = 0;
    for (const auto& sender : senders) {
        SCOPED_TRACE(sender.what);
        LONG probesBefore = windows.Count(ProbesCreated);
        for (const Hostile& h : cases) {
            SCOPED_TRACE(h.what);
            if (h.address > 0x10) ASSERT_NE(0u, h.address);
            MEMORY_BASIC_INFORMATION infoBefore = QueryRemote(process, h.address);
            BYTE bytesBefore[4] = {}, bytesAfter[4] = {};
            if (h.size) ASSERT_TRUE(ReadRemote(process, h.address, bytesBefore, h.size));

            EXPECT_TRUE(SendProbe(target, (WPARAM)sender.answerTo, (LPARAM)h.address));
            ++sent;

            ASSERT_TRUE(windows.Process().Running());
            MEMORY_BASIC_INFORMATION infoAfter = QueryRemote(process, h.address);
            EXPECT_EQ(infoBefore.State, infoAfter.State);
            EXPECT_EQ(infoBefore.Protect, infoAfter.Protect); // a touched guard page loses it
            if (h.size) {
                ASSERT_TRUE(ReadRemote(process, h.address, bytesAfter, h.size));
                EXPECT_EQ(0, std::memcmp(bytesBefore, bytesAfter, h.size));
            }
            // The answer comes as a message, whatever the serial.
            LONG posted = TakePostedAnswer((DWORD)h.address);
            EXPECT_EQ(sender.answered ? 1 : noPostedAnswer, posted);
        }
        LONG made = windows.Count(ProbesCreated) - probesBefore;
        EXPECT_EQ(sender.answered ? (LONG)(sizeof cases / sizeof cases[0]) : 0, made);
    }
    EXPECT_EQ(arrivalsBefore + sent, windows.Count(ProbeArrivals + ProbeSubclassed));
    EXPECT_EQ(0, windows.Count(ProbesShown));
}

// ---- Which threads carry the responder -------------------------------------------------------

// Tvix sets the responder on a thread at its first probe there and never again: a watch hook that
// the fixture sets afterwards stays the newer one, so it sees every later probe before the
// responder has answered it. Once Tvix has exited, nothing answers there.
TEST_F(TvixProbeTest, AThreadGetsTheResponderOnceAndLosesItWhenTvixExits) {
    ASSERT_TRUE(windows.Start("probe_windows"));
    ASSERT_TRUE(StartTvix());
    HWND subclassed = windows.Window(ProbeSubclassed), plain = windows.Window(ProbePlain);
    ASSERT_TRUE(spy.Report(subclassed));
    ASSERT_TRUE(spy.WaitForBox(BST_CHECKED));
    ASSERT_TRUE(windows.Command(ProbeWatchOrder));

    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(spy.Report(plain));
        ASSERT_TRUE(spy.WaitForBox(BST_UNCHECKED));
        ASSERT_TRUE(spy.Report(subclassed));
        ASSERT_TRUE(spy.WaitForBox(BST_CHECKED));
    }
    EXPECT_GE(windows.Count(ProbesWatched), 2 * rounds);
    EXPECT_EQ(0, windows.Count(ProbesAnsweredFirst)) << "the responder was set again";

    // The watch does tell: a responder set after it answers first.
    {
        InstalledResponder later;
        ASSERT_TRUE(later.Install(ThreadOf(plain)));
        LONG answer = 7;
        ASSERT_TRUE(ProbeFromDriver(plain, &answer));
        EXPECT_EQ(0, answer);
        EXPECT_EQ(1, windows.Count(ProbesAnsweredFirst));
    }

    ASSERT_TRUE(tvix.ExitWithButton());
    LONG watched = windows.Count(ProbesWatched);
    LONG answer = 7;
    ASSERT_TRUE(ProbeFromDriver(subclassed, &answer));
    EXPECT_EQ(watched + 1, windows.Count(ProbesWatched)) << "the probe reached the thread";
    EXPECT_EQ(noPostedAnswer, answer) << "a responder of Tvix's is still set";
}

// A process that Tvix never probed carries no responder of Tvix's, though the mouse has mapped
// the hook library into it: a genuine probe sent there gets no answer.
TEST_F(TvixProbeTest, AProcessTvixNeverProbedCarriesNoResponder) {
    Fixture other; // nothing locked: only never probed
    ASSERT_TRUE(other.Start("probe_locked"));
    ASSERT_TRUE(windows.Start("probe_windows"));
    ASSERT_TRUE(StartTvix());
    ASSERT_TRUE(spy.Report(windows.Window(ProbeSubclassed)));
    ASSERT_TRUE(spy.WaitForBox(BST_CHECKED));
    // Frozen on a window of the first process, Tvix refreshes nothing for the mouse over the other.
    tvix.Click(IDC_HOOK);
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));
    HWND unprobed = other.Window(ProbeSubclassed);
    ASSERT_TRUE(MoveCursorTo(unprobed));
    ASSERT_TRUE(WaitFor([&] { return other.Command(ProbeHookModule) != 0; }));

    LONG answer = 7;
    ASSERT_TRUE(ProbeFromDriver(unprobed, &answer));
    EXPECT_EQ(1, other.Count(ProbeArrivals + ProbeSubclassed)) << "only the driver's probe came";
    EXPECT_EQ(noPostedAnswer, answer);
    EXPECT_EQ(HandleText(windows.Window(ProbeSubclassed)), spy.Handle());
}

// The two targets below are reported to Tvix by posted notifications while the mouse rests: a
// mouse message that the sleeping thread picks up late would make a fresh refresh of its own.

TEST_F(TvixProbeTest, ProbeThatSleepsPastTheTimeoutPlacesNothingAndItsLateAnswerIsNotTaken) {
    ASSERT_TRUE(windows.Start("probe_windows"));
    ASSERT_TRUE(StartTvix());
    HANDLE process = windows.Process().Handle();
    HWND sleepy = windows.Window(ProbeSleepy);
    ASSERT_TRUE(spy.Report(windows.Window(ProbePlain)));
    ASSERT_TRUE(spy.WaitForBox(BST_UNCHECKED));
    std::set<DWORD_PTR> before = SlotShapedAllocations(process);

    ASSERT_TRUE(windows.Command(ProbeArmSleep, longerThanTheTimeoutMs));
    ASSERT_TRUE(spy.Report(sleepy));
    // Tvix takes the next report while the target still sleeps in the probe.
    ASSERT_TRUE(spy.Report(0));
    EXPECT_FALSE(Answers(sleepy, 50)) << "Tvix waited for the sleeping target";
    EXPECT_TRUE(Answers(tvix.Dialog(), 200));
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());

    // Once awake, the responder posts its late answer (1); Tvix placed nothing in the target for
    // it, and takes it for no later probe: a refresh that cannot probe shows none.
    ASSERT_TRUE(WaitFor([&] { return Answers(sleepy, 50); }, longerThanTheTimeoutMs + 2000));
    ASSERT_TRUE(spy.Report(VanishedWindow()));
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());
    ASSERT_TRUE(spy.Report(windows.Window(ProbePlain)));
    EXPECT_TRUE(spy.WaitForBox(BST_UNCHECKED));

    // Awake and unarmed, the same target answers at once.
    ASSERT_TRUE(spy.Report(sleepy));
    EXPECT_TRUE(spy.WaitForBox(BST_CHECKED));
    EXPECT_TRUE(NewSlots(process, before).empty());
    EXPECT_TRUE(windows.Process().Running());
}

TEST_F(TvixProbeTest, ProbeWaitingOnAnotherThreadPastTheTimeoutLeavesNothingBehind) {
    ASSERT_TRUE(windows.Start("bitness"));
    ASSERT_TRUE(StartTvix());
    ExpectNestedProbeLeavesNothingAndItsLateAnswerIsNotTaken(windows, spy);
}

// ---- Probes that could not finish at once -------------------------------------------------------

// Each case leaves a probe unfinished or its window gone; none of them may leave anything of
// Tvix's in the target's process.

TEST_F(TvixProbeTest, TargetDestroyedByItsOwnProbeLeavesNothing) {
    ASSERT_TRUE(StartAndAnswer("probe_windows", ProbePlain, BST_UNCHECKED));

    HWND doomed = (HWND)windows.Command(ProbeMakeSelfDestroying);
    ASSERT_TRUE(IsWindow(doomed));
    ASSERT_TRUE(spy.Report(doomed));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(doomed); }));
    // A refresh after the one whose target went: Tvix is done with that probe.
    ASSERT_TRUE(spy.Report(windows.Window(ProbeSubclassed)));
    EXPECT_TRUE(spy.WaitForBox(BST_CHECKED));
    EXPECT_TRUE(WaitFor([&] { return NewSlots(process, before).empty(); }, 2000));
}

TEST_F(TvixProbeTest, UnfinishedProbeWhoseWindowIsDestroyedLeavesNothing) {
    ASSERT_TRUE(StartAndAnswer("probe_windows", ProbePlain, BST_UNCHECKED));

    // Asked for before it sleeps: the fixture answers for its windows on the thread that sleeps.
    HWND sleepy = windows.Window(ProbeSleepy);
    ASSERT_TRUE(windows.Command(ProbeArmSleep, longerThanTheTimeoutMs));
    ASSERT_TRUE(spy.Report(sleepy));
    ASSERT_TRUE(spy.Report(0));
    ASSERT_TRUE(WaitFor([&] { return !Answers(sleepy, 50); }, 1000));
    EXPECT_TRUE(NewSlots(process, before).empty()) << "memory placed for a pending probe";

    // Destroyed once its thread wakes, before Tvix has asked that thread anything again; the next
    // refresh, of no window at all, finds nothing of Tvix's there.
    ASSERT_TRUE(windows.Command(ProbeDestroy, ProbeSleepy));
    ASSERT_TRUE(spy.Report(VanishedWindow()));
    EXPECT_TRUE(WaitFor([&] { return NewSlots(process, before).empty(); }, 2000));
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());
}

TEST_F(TvixProbeTest, ProbesUnfinishedOnManyThreadsAtOnceLeaveNothing) {
    ASSERT_TRUE(StartAndAnswer("probe_threads", ProbeThreadWindow, BST_CHECKED));
    std::vector<HWND> targets;
    for (int i = 0; i < probeThreadCount; ++i)
        targets.push_back(windows.Window(ProbeThreadWindow + i));
    // Each thread answers a first probe at once and carries the responder from then on.
    for (HWND target : targets)
        ASSERT_TRUE(spy.Report(target));
    ASSERT_TRUE(spy.WaitForBox(BST_CHECKED));
    before = SlotShapedAllocations(process);

    // Long enough for every thread to be still asleep in its probe when the last one is sent.
    const DWORD sleepMs = 3 * probeThreadCount * longerThanTheTimeoutMs / 5;
    ASSERT_TRUE(windows.Command(ProbeArmThreads, sleepMs));
    const LRESULT everyThread = (1 << probeThreadCount) - 1;
    // A refresh that found a thread too slow to answer for its text did not probe it: a busy
    // machine is given a second and a third round for those.
    for (int round = 0; round < 3 && windows.Command(ProbeThreadsAsleep) != everyThread; ++round) {
        LRESULT asleep = windows.Command(ProbeThreadsAsleep);
        for (int i = 0; i < probeThreadCount; ++i)
            if (!(asleep & (1 << i))) ASSERT_TRUE(spy.Report(targets[i]));
        ASSERT_TRUE(spy.Report(0));
    }
    ASSERT_EQ(everyThread, windows.Command(ProbeThreadsAsleep));
    EXPECT_TRUE(NewSlots(process, before).empty()) << "memory placed for pending probes";

    // Every thread awake again answers its next probe, and nothing of the sleeping ones is left.
    ASSERT_TRUE(WaitFor(
        [&] {
            return std::all_of(targets.begin(), targets.end(),
                               [](HWND target) { return Answers(target, 50); });
        },
        sleepMs + 3000));
    for (HWND target : targets)
        ASSERT_TRUE(spy.Report(target));
    ASSERT_TRUE(spy.Report(0));
    EXPECT_TRUE(NewSlots(process, before).empty());
}

TEST_F(TvixProbeTest, TvixExitingWhileAProbeIsUnfinishedLeavesNothing) {
    ASSERT_TRUE(StartAndAnswer("probe_windows", ProbePlain, BST_UNCHECKED));
    HWND sleepy = windows.Window(ProbeSleepy);

    const DWORD sleepMs = 2 * longerThanTheTimeoutMs;
    ASSERT_TRUE(windows.Command(ProbeArmSleep, sleepMs));
    ASSERT_TRUE(spy.Report(sleepy));
    ASSERT_TRUE(spy.Report(0));
    ASSERT_TRUE(WaitFor([&] { return !Answers(sleepy, 50); }, 1000));
    EXPECT_TRUE(NewSlots(process, before).empty()) << "memory placed for a pending probe";
    ASSERT_FALSE(Answers(sleepy, 50)) << "the target woke before Tvix exited";

    ASSERT_TRUE(tvix.Close());
    // Awake, the thread finishes the probe with no responder left, and nothing to write into.
    ASSERT_TRUE(WaitFor([&] { return Answers(sleepy, 50); }, sleepMs + 2000));
    EXPECT_TRUE(NewSlots(process, before).empty());
    EXPECT_TRUE(windows.Process().Running());
}

// A target that does not even answer for its text gets no probe: nothing is placed in its
// process however often it is refreshed, and the box shows no answer, not the previous one.
TEST_F(TvixProbeTest, TargetThatStopsAnsweringIsNotProbedAndShowsUndetermined) {
    ASSERT_TRUE(windows.Start("probe_windows"));
    ASSERT_TRUE(StartTvix());
    HANDLE process = windows.Process().Handle();
    HWND plain = windows.Window(ProbePlain);
    ASSERT_TRUE(spy.Report(windows.Window(ProbeSubclassed)));
    ASSERT_TRUE(spy.WaitForBox(BST_CHECKED));
    std::set<DWORD_PTR> before = SlotShapedAllocations(process);

    auto answers = [&] { return Answers(plain, 50); };
    // Long enough for several refreshes, each waiting out the timeout once.
    const DWORD hangMs = 2 * longerThanTheTimeoutMs;
    windows.Hang(hangMs);
    ASSERT_TRUE(WaitFor([&] { return !answers(); }, 1000));
    ASSERT_TRUE(spy.Report(plain));
    ASSERT_TRUE(spy.Report(0));
    EXPECT_FALSE(answers()) << "Tvix waited for the hung target";
    EXPECT_TRUE(Answers(tvix.Dialog(), 200));
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(spy.Report(plain));
        ASSERT_TRUE(spy.Report(0));
    }
    EXPECT_TRUE(NewSlots(process, before).empty());
    EXPECT_EQ(BST_INDETERMINATE, spy.Box());
    ASSERT_FALSE(answers()) << "the target woke before the refreshes were done";

    // Awake again, it answers the next refresh, and nothing is left in its process.
    ASSERT_TRUE(WaitFor(answers, hangMs + 2000));
    ASSERT_TRUE(spy.Report(plain));
    EXPECT_TRUE(spy.WaitForBox(BST_UNCHECKED));
    EXPECT_TRUE(NewSlots(process, before).empty());
}

// ---- The probe runs none of the target's code ----------------------------------------------

// Tvix against windows of application classes whose own procedures count what they are given.
class ProbeRunsNoTargetCodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("probe_application"));
        ASSERT_TRUE(tvix.StartEnglish());
        // The scenario's own windows were created; from here on the application sees only probes.
        fixture.ResetCounts();
    }

    // Tvix ends as a user ends it: under Wine the hooks of a killed Tvix stay behind and report
    // every later mouse message once more.
    void TearDown() override { EXPECT_TRUE(tvix.ExitWithButton()); }

    // Every refresh of Tvix probes its target, and the target's procedure counts the probes.
    LONG Probes(int role) const { return fixture.Count(ProbeArrivals + role); }
    int CheckBox() const { return CheckState(tvix.Control(IDC_SUBCLASSED)); }
    bool WaitProbesDone(int role) const { return WaitCounterRests(fixture, ProbeArrivals + role); }

    // Hovers the window until it has seen this many more probes and Tvix shows the answer.
    void Probe(int role, LONG probes, int expectedCheck) {
        SCOPED_TRACE(role);
        POINT at = CenterOf(fixture.Window(role));
        if (role == AppMdiClient) {
            // The part of the MDI client that its document does not cover.
            RECT r = WindowRect(fixture.Window(role));
            at = POINT{r.right - 15, r.bottom - 15};
        }
        LONG goal = Probes(role) + probes;
        EXPECT_GE(HoverUntilCounted(fixture, at, ProbeArrivals + role, goal), goal);
        EXPECT_TRUE(WaitFor([&] { return CheckBox() == expectedCheck; }))
            << "check box " << CheckBox();
    }

    Fixture fixture;
    Tvix tvix;
};

TEST_F(ProbeRunsNoTargetCodeTest, ApplicationClassNeverSeesTheProbeAndAnswersStayRight) {
    DWORD thread = GetWindowThreadProcessId(fixture.Window(AppPlain), 0);
    size_t topLevelWindows = ThreadWindows(thread).size();
    // A hundred probes of the class; the answer flips each time, so each one was written by a
    // probe that found a window.
    Probe(AppSubclassed, 50, BST_CHECKED);
    Probe(AppPlain, 50, BST_UNCHECKED);
    Probe(AppSubclassed, 3, BST_CHECKED);
    ASSERT_TRUE(WaitProbesDone(AppSubclassed));

    // The class's WM_DESTROY quits the application: it would have ended at the first probe.
    ASSERT_TRUE(fixture.Process().Running());
    EXPECT_EQ(0, fixture.Count(AppCreate));
    EXPECT_EQ(0, fixture.Count(AppForeignMessage));
    EXPECT_TRUE(IsWindow(fixture.Window(AppPlain)));
    EXPECT_TRUE(IsWindow(fixture.Window(AppSubclassed)));
    EXPECT_EQ(topLevelWindows, ThreadWindows(thread).size()); // no probe window is left behind
}

TEST_F(ProbeRunsNoTargetCodeTest, ParentHearsNothingOfItsChildsProbes) {
    Probe(AppMdiClient, 1, BST_CHECKED);
    Probe(AppChild, 30, BST_UNCHECKED);
    ASSERT_TRUE(WaitProbesDone(AppChild));
    EXPECT_EQ(0, fixture.Count(AppParentNotify));
    EXPECT_EQ(0, fixture.Count(AppCreate));
    EXPECT_TRUE(fixture.Process().Running());
}

TEST_F(ProbeRunsNoTargetCodeTest, ProbingAnMdiChildMakesNoMdiChild) {
    LRESULT listed = fixture.Command(AppWindowMenuItems);
    LRESULT children = fixture.Command(AppMdiChildren);
    ASSERT_GT(listed, 0);
    ASSERT_EQ(1, children);
    Probe(AppMdiClient, 1, BST_CHECKED);
    Probe(AppMdiChild, 30, BST_UNCHECKED);
    ASSERT_TRUE(WaitProbesDone(AppMdiChild));
    // The fixture watches every window made on its thread while the probes run.
    EXPECT_EQ(0, fixture.Count(AppMdiChildCreated));
    EXPECT_EQ(0, fixture.Count(AppCreate));
    EXPECT_EQ(0, fixture.Count(AppForeignMessage));
    EXPECT_EQ(listed, fixture.Command(AppWindowMenuItems));
    EXPECT_EQ(children, fixture.Command(AppMdiChildren));
}

} // namespace
