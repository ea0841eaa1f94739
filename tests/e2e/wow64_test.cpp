// Tvix on 64-bit Windows, run in a 64-bit prefix where it runs under WoW64 beside its companion:
// the mouse tracks windows of both bitnesses, the probe answers right in both, 64-bit values show
// and are written whole, threads Tvix never looked at pay nothing, the companion ends with Tvix,
// and without the companion 64-bit windows say that it is missing.
#include "res/resource.h"
#include "tests/e2e/NestedProbeCase.h"
#include "tests/fixture/BitnessProtocol.h"
#include "tests/fixture/TreeProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/CompanionStarter.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/Paths.h"
#include "tests/support/ProbeDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TreeChecks.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include "win32/Bitness.h"
#include "win32/Random.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

using namespace tvixtest;
using namespace bitness;

namespace {

unsigned long long UserData(const Fixture& fixture, int role) {
    return (unsigned long long)(DWORD)fixture.Command(UserDataHigh, role) << 32 |
           (DWORD)fixture.Command(UserDataLow, role);
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return text;
}

// A point of the main window where it has no child.
POINT EmptyCorner(HWND main) {
    RECT r = WindowRect(main);
    return POINT{r.right - 40, r.bottom - 40};
}

// Tenths of nanoseconds per in-process send on the fixture's thread (0 main, 1 thread B).
double SendCostNs(const Fixture& fixture, int thread) {
    return (double)fixture.Command(bitness::SendCost, thread) / 10;
}

// The 32-bit and the 64-bit fixture side by side, and Tvix (English, hexadecimal numbers).
class Wow64Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(RunsOn64BitWindows()) << "this suite runs in a 64-bit prefix";
        ASSERT_TRUE(narrow.Start("bitness"));
        ASSERT_TRUE(wide.Start("bitness", Fixture64ExePath()));
        ASSERT_EQ(32, narrow.Command(Bits));
        ASSERT_EQ(64, wide.Command(Bits));
    }
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }

    // Tvix with its companion ready: a refresh of a subclassed 64-bit window shows its answer
    // once the companion has said hello.
    void StartTvix(const std::vector<SettingValue>& overrides = {}) {
        ASSERT_TRUE(tvix.StartEnglish(overrides));
        ASSERT_TRUE(WaitFor([&] { return Companions().size() == 1; }))
            << Companions().size() << " companions of Tvix " << tvix.Id();
        ProbeSpy spy(tvix.Dialog());
        HWND subclassed = wide.Window(EditWSub);
        ASSERT_TRUE(WaitFor(
            [&] {
                spy.Report(subclassed);
                return WaitFor([&] { return spy.Box() == BST_CHECKED; }, 300);
            },
            10000))
            << "the companion answers: " << spy.Handle() << " box " << spy.Box();
    }

    std::vector<DWORD> Companions() const {
        return ChildProcessesNamed(tvix.Id(), "TvixHelper64.exe");
    }

    Fixture narrow, wide;
    Tvix tvix;
};

// ---- Tracking ------------------------------------------------------------------------------

TEST_F(Wow64Test, TheMouseTracksWindowsOfBothBitnessesByTheSameRule) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    struct Case {
        int role;
        const char* what;
        int dx, dy; // from the window's centre
        int shown;  // the role Tvix must show
    };
    const Case cases[] = {
        {EditW, "Unicode edit", 0, 0, EditW},
        {EditA, "ANSI edit", 0, 0, EditA},
        {ButtonSub, "button", 0, 0, ButtonSub},
        {Button, "the button inside the group box", 0, 0, Button},
        {Group, "the group box beside its button", -80, 35, Group},
        {LocalA, "window of a local class", 0, 0, LocalA},
        {Main, "the main window where it has no child", 120, 220, Main},
    };
    for (Fixture* fixture : {&narrow, &wide}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fixture == &wide ? ", 64-bit" : ", 32-bit"));
            POINT at = CenterOf(fixture->Window(c.role));
            at.x += c.dx;
            at.y += c.dy;
            EXPECT_TRUE(SpyOn(tvix, fixture->Window(c.shown), at)) << tvix.Text(IDC_HANDLE);
        }
    }
    // The desktop itself, a window of 64-bit Explorer.
    POINT bare = {1200, 980};
    HWND desktop = WindowFromPoint(bare);
    ASSERT_EQ(GetDesktopWindow(), desktop);
    MoveCursorSteadily(bare.x, bare.y);
    EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_CLASS_NAME) == "#32769"; }))
        << tvix.Text(IDC_CLASS_NAME);
}

// The wheel retargets and repaints the screen, which takes away what was drawn into a window, and
// leaves the frame on the window it was over; a move over Tvix's own windows is ignored or tracked
// as the setting says.
TEST_F(Wow64Test, WheelAndSpyingOnItselfKeepTheirRules) {
    for (DWORD noSpyOnSelf : {1u, 0u}) {
        SCOPED_TRACE(noSpyOnSelf);
        ASSERT_NO_FATAL_FAILURE(StartTvix({Dword("NoSpyUnderYourself", noSpyOnSelf)}));
        // A top level of another process: its frame shows on screen.
        HWND main = wide.Window(Main);
        ASSERT_TRUE(SpyOn(tvix, main, EmptyCorner(main)));
        std::vector<POINT> frame = FramePoints(WindowRect(main));
        ASSERT_TRUE(WaitFor([&] { return AllBlack(frame); }));
        // Black drawn into the window's middle, which only its repaint takes away.
        const POINT middle = CenterOf(main);
        RECT blot = {middle.x - 10, middle.y - 10, middle.x + 10, middle.y + 10};
        MapWindowPoints(HWND_DESKTOP, main, (POINT*)&blot, 2);
        HDC dc = GetDC(main);
        FillRect(dc, &blot, (HBRUSH)GetStockObject(BLACK_BRUSH));
        ReleaseDC(main, dc);
        ASSERT_TRUE(WaitFor([&] { return IsBlackPixel(middle.x, middle.y); }));

        INPUT wheel = {};
        wheel.type = INPUT_MOUSE;
        wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
        wheel.mi.mouseData = WHEEL_DELTA;
        SendInput(1, &wheel, sizeof wheel);
        EXPECT_TRUE(WaitFor([&] { return !IsBlackPixel(middle.x, middle.y); }))
            << "the screen was repainted";
        EXPECT_TRUE(AllBlack(frame)) << "the frame stays on the window under the wheel";
        EXPECT_TRUE(ShowsWindow(tvix, main));

        HWND exit = tvix.Control(IDC_EXIT);
        MoveCursorTo(exit);
        if (noSpyOnSelf) {
            MoveCursorTo(tvix.Control(IDC_WINDOW_TEXT));
            PumpMessages(500);
            EXPECT_TRUE(ShowsWindow(tvix, main));
        } else {
            EXPECT_TRUE(WaitFor([&] { return ShowsWindow(tvix, exit); }));
        }
        ASSERT_TRUE(tvix.Close());
    }
}

// ---- The Process page ----------------------------------------------------------------------

// The program, its path, process and parent, its bitness and DPI, for a window of each bitness:
// Tvix under WoW64 reads a 64-bit process's path whole.
TEST_F(Wow64Test, TheProcessPageNamesTheProgramOfEitherBitness) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    SelectTab(tvix, 3);
    struct Case {
        Fixture* fixture;
        std::string exe;
        const char* bits;
    };
    const Case cases[] = {{&narrow, FixtureExePath(), "32-bit"},
                          {&wide, Fixture64ExePath(), "64-bit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        char full[MAX_PATH] = "";
        GetFullPathNameA(c.exe.c_str(), MAX_PATH, full, 0);
        const std::string path = LowerAscii(full);
        const std::string name = path.substr(path.find_last_of('\\') + 1);
        HWND main = c.fixture->Window(Main);
        ASSERT_TRUE(SpyOn(tvix, main, EmptyCorner(main)));
        EXPECT_TRUE(WaitFor([&] { return LowerAscii(tvix.Text(IDC_PROGRAM)) == name; }))
            << tvix.Text(IDC_PROGRAM);
        EXPECT_EQ(path, LowerAscii(tvix.Text(IDC_PROGRAM_PATH)));
        EXPECT_TRUE(WaitForText(tvix, IDC_PR_PROCESS_ID, HexText(c.fixture->Id())))
            << tvix.Text(IDC_PR_PROCESS_ID);
        EXPECT_TRUE(WaitForText(tvix, IDC_PARENT_ID, HexText(GetCurrentProcessId())))
            << tvix.Text(IDC_PARENT_ID);
        EXPECT_TRUE(WaitForText(tvix, IDC_BITNESS, c.bits)) << tvix.Text(IDC_BITNESS);
        EXPECT_TRUE(WaitForText(tvix, IDC_WINDOW_DPI, "96")) << tvix.Text(IDC_WINDOW_DPI);
        EXPECT_TRUE(WaitForText(tvix, IDC_MONITOR_DPI, "96")) << tvix.Text(IDC_MONITOR_DPI);
    }
}

// ---- The probe -----------------------------------------------------------------------------

TEST_F(Wow64Test, EveryWindowOfBothBitnessesAnswersInItsOwnCharacterSet) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    ProbeSpy spy(tvix.Dialog());
    for (Fixture* fixture : {&narrow, &wide}) {
        for (const ProbeCase& c : probeCases) {
            HWND window = fixture->Window(c.role);
            SCOPED_TRACE(std::string(c.what) + (fixture == &wide ? ", 64-bit" : ", 32-bit"));
            ASSERT_EQ(c.unicode, IsWindowUnicode(window) != FALSE);
            EXPECT_TRUE(spy.HoverUntil(window, c.answer ? BST_CHECKED : BST_UNCHECKED))
                << "box " << spy.Box();
        }
    }
}

TEST_F(Wow64Test, ManyProbesLeaveNoProbeWindowAndNoPageInEitherProcess) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    ProbeSpy spy(tvix.Dialog());
    // Reported as the mouse hook reports them, with the mouse at rest: every report is a probe.
    ParkCursor();
    const int probes = 100;
    for (Fixture* fixture : {&narrow, &wide}) {
        SCOPED_TRACE(fixture == &wide ? "64-bit" : "32-bit");
        LRESULT windows = fixture->Command(WindowCount), slots = fixture->Command(SlotShapedPages);
        ASSERT_GT(windows, 0);
        LONG arrivals =
            fixture->Count(probeArrivals + LocalW) + fixture->Count(probeArrivals + LocalSub);
        for (int i = 0; i < probes; ++i)
            ASSERT_TRUE(spy.Report(fixture->Window(i % 2 ? LocalW : LocalSub)));
        ASSERT_TRUE(spy.WaitForBox(BST_UNCHECKED));
        EXPECT_EQ(arrivals + probes, fixture->Count(probeArrivals + LocalW) +
                                         fixture->Count(probeArrivals + LocalSub));
        EXPECT_EQ(windows, fixture->Command(WindowCount));
        EXPECT_EQ(slots, fixture->Command(SlotShapedPages));
    }
}

// The 64-bit responder writes nothing into its process, whatever a sender passes: the addresses
// an old responder took for slots (pages holding 0 below 2 GB, between 2 and 4 GB, above 4 GB and
// at the low half of that one's address) go as serials, and its answer comes back posted to the
// driver's window with the serial's 32 bits, also one whose top bit a 64-bit receiver sees
// sign-extended. The checks run on a thread that carries it (Tvix had it set there).
TEST_F(Wow64Test, The64BitResponderWritesNothingAndPostsItsAnswer) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND target = wide.Window(EditWSub); // its answer is 1
    auto at = [&](int kind) { return (DWORD)wide.Command(Address, kind); };
    struct Hostile {
        const char* what;
        DWORD address;
        int kind; // 0: none to read back
    };
    const Hostile cases[] = {
        {"null", 0, 0},
        {"0x10", 0x10, 0},
        {"read-only page", at(MemReadOnly), MemReadOnly},
        {"code", at(MemCode), MemCode},
        {"PAGE_GUARD page", at(MemGuard), 0},
        {"inside a heap block", at(MemHeapBlock), MemHeapBlock},
        {"base of a wider allocation", at(MemWide), MemWide},
        {"a page holding 7", at(MemOddValue), MemOddValue},
        {"read-only page above 2 GB, sign-extended", at(MemHighReadOnly), MemHighReadOnly},
        {"a page holding 0 below 2 GB", at(MemLowSlot), MemLowSlot},
        {"a page holding 0 above 2 GB, sign-extended", at(MemHighSlot), MemHighSlot},
        {"the low half of a page above 4 GB", at(MemAbove4G), MemAbove4G},
        {"a page at that low half", at(MemAlias), MemAlias},
    };
    ASSERT_GE(at(MemHighSlot), 0x80000000u);
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.what);
        if (h.address > 0x10) ASSERT_NE(0u, h.address);
        LRESULT before = h.kind ? wide.Command(ReadMemory, h.kind) : 0;
        for (HWND answerTo : {(HWND)0, DriverAnswerWindow()}) {
            EXPECT_TRUE(SendProbe(target, (WPARAM)answerTo, (LPARAM)h.address));
            ASSERT_TRUE(wide.Process().Running());
            if (h.kind) EXPECT_EQ(before, wide.Command(ReadMemory, h.kind));
            EXPECT_EQ(answerTo ? 1 : noPostedAnswer, TakePostedAnswer(h.address));
        }
    }
    // Sent from the 64-bit process itself with a whole 64-bit address above 4 GB: nothing there.
    ASSERT_NE(0u, at(MemAbove4G));
    ASSERT_TRUE(wide.Command(ProbeFromHere, MemAbove4G << 8 | EditWSub));
    EXPECT_EQ(0, wide.Command(ReadMemory, MemAbove4G));
    EXPECT_EQ(0, wide.Command(ReadMemory, MemAlias));
}

TEST_F(Wow64Test, A64BitProbeWaitingOnAnotherThreadPastTheTimeoutLeavesNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    ProbeSpy spy(tvix.Dialog());
    ExpectNestedProbeLeavesNothingAndItsLateAnswerIsNotTaken(wide, spy);
}

// ---- 64-bit values -------------------------------------------------------------------------

TEST_F(Wow64Test, UserDataAndExtraWordOfA64BitWindowShowWhole) {
    struct Notation {
        DWORD digitOut;
        const char* userData64;
        const char* extraWord64;
        const char* userData32;
    };
    const Notation notations[] = {
        {IDC_OPT_HEX, "0x1122334455667788", "0x102030405060708", "0x55667788"},
        {IDC_OPT_DECIMAL, "1234605616436508552", "72623859790382856", "1432778632"},
    };
    for (const Notation& n : notations) {
        SCOPED_TRACE(n.userData64);
        ASSERT_NO_FATAL_FAILURE(StartTvix({Dword("DigitOut", n.digitOut)}));
        ASSERT_TRUE(SpyOn(tvix, wide.Window(Main), EmptyCorner(wide.Window(Main))));
        EXPECT_TRUE(WaitForText(tvix, IDC_USERDATA, n.userData64)) << tvix.Text(IDC_USERDATA);
        EXPECT_TRUE(WaitForText(tvix, IDC_EXTRA_WORD, n.extraWord64)) << tvix.Text(IDC_EXTRA_WORD);
        EXPECT_EQ("16", tvix.Text(IDC_EXTRA_SIZE));
        ASSERT_TRUE(SpyOn(tvix, narrow.Window(Main), EmptyCorner(narrow.Window(Main))));
        EXPECT_TRUE(WaitForText(tvix, IDC_USERDATA, n.userData32)) << tvix.Text(IDC_USERDATA);
        ASSERT_TRUE(tvix.Close());
    }
}

// Wine gives no process another process's window procedure; the companion's own window shows
// that its value path carries all 64 bits.
TEST_F(Wow64Test, TheCompanionReadsAWholeWindowProcedure) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND companion = FindWindowExW(HWND_MESSAGE, 0, L"TvixCompanion", 0);
    ASSERT_TRUE(companion);
    DWORD process = 0;
    GetWindowThreadProcessId(companion, &process);
    ASSERT_EQ(Companions().front(), process);
    ParkCursor();
    PostHookNotify(tvix.Dialog(), companion);
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HANDLE) == HandleText(companion); }));
    std::string shown;
    ASSERT_TRUE(WaitFor([&] { return (shown = tvix.Text(IDC_WNDPROC)).size() > 10; })) << shown;
    unsigned long long procedure = std::strtoull(shown.c_str() + 2, 0, 16);
    EXPECT_GT(procedure, 0xffffffffull) << shown;
}

TEST_F(Wow64Test, UserDataTypedIntoTheFieldIsWrittenWhole) {
    struct Step {
        const char* typed;
        unsigned long long userData;
    };
    const Step steps[] = {
        {"0x0badc0ffee0ddf00", 0x0badc0ffee0ddf00ull},
        // A 32-bit path would store the sign-extended 0xffffffff99aabbcc.
        {"0x99aabbcc", 0x0000000099aabbccull},
    };
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND main = wide.Window(Main);
    ASSERT_TRUE(SpyOn(tvix, main, EmptyCorner(main)));
    SelectTab(tvix, 1);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        SelectField(tvix, IDC_USERDATA);
        TypeText(s.typed);
        ASSERT_TRUE(WaitForText(tvix, IDC_USERDATA, s.typed));
        EXPECT_TRUE(WaitFor([&] { return UserData(wide, Main) == s.userData; }))
            << std::hex << UserData(wide, Main);
    }
    wide.Command(ResetUserData);
}

// ---- What the desktop pays -----------------------------------------------------------------

// A 64-bit thread Tvix never looked at sends its own messages as fast as with no Tvix running
// (a hook of a bitness its process cannot load made each send cost about 1500 times as much), and
// a process Tvix never probed maps no library of Tvix's, though the mouse passes over it.
TEST_F(Wow64Test, ThreadsAndProcessesTvixNeverProbedPayNothing) {
    const double before = SendCostNs(wide, 1);
    ASSERT_GT(before, 0);
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    // Tvix probes windows of the 64-bit process's main thread, then freezes on one of them.
    ProbeSpy spy(tvix.Dialog());
    ASSERT_TRUE(spy.HoverUntil(wide.Window(EditW), BST_UNCHECKED));
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Hook"));
    for (int role : {ThreadBWindow, Main, EditW, ButtonSub})
        MoveCursorTo(narrow.Window(role));
    MoveCursorTo(wide.Window(ThreadBWindow));
    EXPECT_EQ(HandleText(wide.Window(EditW)), tvix.Text(IDC_HANDLE)) << "frozen";

    const double after = SendCostNs(wide, 1);
    std::printf("64-bit thread never probed: %.2f ns per send before Tvix, %.2f with Tvix "
                "(ratio %.2f); the probed thread: %.2f ns\n",
                before, after, after / before, SendCostNs(wide, 0));
    EXPECT_LE(after, 4 * before);
    EXPECT_EQ(0, narrow.Command(HookLibraryLoaded)) << "the mouse mapped a library of Tvix's";
}

// ---- The companion's lifetime --------------------------------------------------------------

class CompanionLifetimeTest : public Wow64Test, public ::testing::WithParamInterface<bool> {};

TEST_P(CompanionLifetimeTest, TheCompanionEndsWithTvixAndTakesItsHooksWithIt) {
    const bool killed = GetParam();
    const double before = SendCostNs(wide, 0);
    ASSERT_NO_FATAL_FAILURE(StartTvix()); // the 64-bit main thread carries the companion's hook
    std::vector<DWORD> companions = Companions();
    ASSERT_EQ(1u, companions.size());
    const double hooked = SendCostNs(wide, 0);

    if (killed) {
        tvix.Process().Terminate();
    } else {
        ASSERT_TRUE(tvix.ExitWithButton());
    }
    EXPECT_TRUE(WaitProcessEnds(companions.front(), 5000));
    const double after = SendCostNs(wide, 0);
    std::printf("64-bit probed thread: %.2f ns per send before Tvix, %.2f hooked, %.2f after\n",
                before, hooked, after);
    EXPECT_LE(after, 4 * before) << "the companion's hook stayed on the thread";
}

INSTANTIATE_TEST_SUITE_P(TvixEnds, CompanionLifetimeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Killed" : "ByItsExitButton";
                         });

// ---- The companion's channel ---------------------------------------------------------------

// A request as a third program could send it to the companion's window: every field its own.
LRESULT SendRequest(HWND to, WPARAM claimedOwner, const CompanionRequest& request,
                    ULONG_PTR kind = companionRequestData) {
    COPYDATASTRUCT data = {kind, sizeof request, (void*)&request};
    return SendBounded(to, WM_COPYDATA, claimedOwner, (LPARAM)&data, 2000);
}

CompanionRequest Request(unsigned int operation, const unsigned char* secret, DWORD thread = 0,
                         HWND window = 0, unsigned long long value = 0) {
    CompanionRequest request = {};
    if (secret) std::memcpy(request.secret, secret, sizeof request.secret);
    request.operation = operation;
    request.serial = 1;
    request.thread = thread;
    request.window = window ? WideWindowHandle(window) : 0;
    request.value = value;
    return request;
}

HWND CompanionWindowOf(DWORD process) {
    for (HWND at = 0; (at = FindWindowExW(HWND_MESSAGE, at, L"TvixCompanion", 0));) {
        DWORD owner = 0;
        GetWindowThreadProcessId(at, &owner);
        if (owner == process) return at;
    }
    return 0;
}

// A third program forges every kind of request to Tvix's companion, naming Tvix's dialog as the
// sender, with no secret or a guessed one:
// nothing happens. The user data stays, no library of Tvix's is loaded into a process Tvix never
// looked at, the companion lives on and still answers Tvix.
TEST_F(Wow64Test, RequestsForgedByAThirdProgramHaveNoEffect) {
    Fixture untouched; // a 64-bit process Tvix never looks at
    ASSERT_TRUE(untouched.Start("bitness", Fixture64ExePath()));
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND companion = CompanionWindowOf(Companions().front());
    ASSERT_TRUE(companion);
    const unsigned long long start = UserData(wide, Main);
    ASSERT_EQ(mainUserData, start);
    ASSERT_EQ(0, untouched.Command(HookLibraryLoaded));

    unsigned char guessed[companionSecretSize];
    for (unsigned int i = 0; i < companionSecretSize; ++i)
        guessed[i] = (unsigned char)(0x41 + i);
    const unsigned char* secrets[] = {nullptr, guessed};
    DWORD untouchedThread = GetWindowThreadProcessId(untouched.Window(Main), 0);
    for (const unsigned char* secret : secrets) {
        SCOPED_TRACE(secret ? "a guessed secret" : "no secret");
        const CompanionRequest requests[] = {
            Request(CompanionWriteUserData, secret, 0, wide.Window(Main), 0x4141414142424242ull),
            Request(CompanionCarryResponder, secret, untouchedThread),
            Request(CompanionRead, secret, 0, wide.Window(Main)),
            Request(CompanionQuit, secret),
        };
        for (const CompanionRequest& request : requests) {
            SCOPED_TRACE(request.operation);
            EXPECT_EQ(0, SendRequest(companion, (WPARAM)tvix.Dialog(), request));
        }
    }
    EXPECT_EQ(start, UserData(wide, Main));
    EXPECT_EQ(0, untouched.Command(HookLibraryLoaded));
    EXPECT_TRUE(IsWindow(companion)) << "a forged Quit ended the companion";
    // Tvix still gets its 64-bit values through it (the other process, which stands over the
    // fixture's windows, gone first).
    untouched.Process().Terminate();
    ASSERT_TRUE(SpyOn(tvix, wide.Window(Main), EmptyCorner(wide.Window(Main))));
    EXPECT_TRUE(WaitForText(tvix, IDC_USERDATA, "0x1122334455667788")) << tvix.Text(IDC_USERDATA);
}

// A third program floods Tvix's dialog with replies in the companion's name (its window in
// wParam, every serial, the window Tvix reads) but without the secret while Tvix reads that
// window through the companion again and again: the page never shows the forged value.
TEST_F(Wow64Test, RepliesForgedByAThirdProgramAreNeverShown) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND companion = CompanionWindowOf(Companions().front());
    ASSERT_TRUE(companion);
    HWND dialog = tvix.Dialog(), target = wide.Window(Main);
    volatile bool flooding = true;
    std::thread forger([&] {
        CompanionValues forged = {};
        forged.window = WideWindowHandle(target);
        forged.userData = forged.extraWord = 0x4141414142424242ull;
        for (unsigned int serial = 0; flooding; ++serial) {
            forged.serial = serial % 64;
            COPYDATASTRUCT data = {companionValuesData, sizeof forged, &forged};
            SendBounded(dialog, WM_COPYDATA, (WPARAM)companion, (LPARAM)&data, 200);
        }
    });
    ProbeSpy spy(dialog);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(spy.Report(wide.Window(EditW)));
        ASSERT_TRUE(spy.Report(target));
        EXPECT_TRUE(WaitForText(tvix, IDC_USERDATA, "0x1122334455667788"))
            << tvix.Text(IDC_USERDATA);
        EXPECT_EQ(std::string::npos, tvix.Text(IDC_EXTRA_WORD).find("4141"));
    }
    flooding = false;
    forger.join();
}

// The companion lets go of the hook and the handle of a thread that has ended by itself, without
// being asked about another thread: once Tvix, the fixture and the companion have all let go of
// it, the ended thread's identifier names no thread any more.
TEST_F(Wow64Test, TheCompanionLetsGoOfEndedThreadsByItself) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    ASSERT_TRUE(wide.Command(EndThreadB));
    DWORD thread = (DWORD)wide.Command(StartThreadB);
    ASSERT_NE(0u, thread);
    ProbeSpy spy(tvix.Dialog());
    // Its window's procedure was replaced after creation: the responder answers 1 there.
    ASSERT_TRUE(spy.HoverUntil(wide.Window(ThreadBWindow), BST_CHECKED));
    ASSERT_TRUE(spy.Report(wide.Window(EditW)));
    ASSERT_TRUE(spy.WaitForBox(BST_UNCHECKED));
    ParkCursor();
    ASSERT_TRUE(wide.Command(EndThreadB));
    EXPECT_TRUE(WaitFor(
        [&] {
            KernelHandle still(OpenThread(SYNCHRONIZE, FALSE, thread));
            return !still;
        },
        10000))
        << "a handle of the ended thread is still held";
}

// Tvix's dialog handle with bit 31 set reaches the companion sign-extended on its command line
// and zero-extended in wParam: it answers and quits all the same. The driver is Tvix here, with a
// window whose handle has that bit, made by creating and destroying windows until one has it.
class HighOwnerHandleTest : public ::testing::Test {
  protected:
    static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == RegisterWindowMessageW(TVIX_COMPANION_HELLO_NAME)) hello = (HWND)wParam;
        if (message == WM_COPYDATA) {
            const COPYDATASTRUCT* data = (const COPYDATASTRUCT*)lParam;
            if (data->dwData == companionValuesData && data->cbData == sizeof reply) {
                std::memcpy(&reply, data->lpData, sizeof reply);
                ++replies;
            }
            return 1;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    // A window handle's top 16 bits count how often its slot was given out; a slot freed is given
    // out again first. Setting and removing a hook is the cheapest way to take a slot and give it
    // back, so hooks turn the count over until the next window gets bit 31.
    static HWND MakeOwnerWithBit31() {
        WNDCLASSW type = {};
        type.lpfnWndProc = OwnerProc;
        type.hInstance = GetModuleHandleW(0);
        type.lpszClassName = L"HighOwner";
        RegisterClassW(&type);
        for (int tries = 0; tries < 8; ++tries) {
            for (int turn = 0; turn < 140000; ++turn) {
                HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, PassOn, 0, GetCurrentThreadId());
                if (!hook) break;
                UnhookWindowsHookEx(hook);
                if (((ULONG_PTR)hook & 0xffff0000u) == 0x7fff0000u) break;
            }
            HWND window = CreateWindowExW(0, L"HighOwner", L"", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                          type.hInstance, 0);
            if ((ULONG_PTR)window & 0x80000000u) return window;
            DestroyWindow(window);
        }
        return 0;
    }

    static LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) {
        return CallNextHookEx(0, code, wParam, lParam);
    }

    static HWND hello;
    static CompanionValues reply;
    static int replies;
};

HWND HighOwnerHandleTest::hello = 0;
CompanionValues HighOwnerHandleTest::reply = {};
int HighOwnerHandleTest::replies = 0;

TEST_F(HighOwnerHandleTest, TheCompanionAnswersAndQuitsForAnOwnerWithBit31Set) {
    Fixture wide;
    ASSERT_TRUE(wide.Start("bitness", Fixture64ExePath()));
    HWND owner = MakeOwnerWithBit31();
    ASSERT_TRUE(owner) << "no window handle with bit 31 came";
    unsigned char secret[companionSecretSize];
    ASSERT_TRUE(RandomBytes(secret, sizeof secret));
    ChildProcess companion;
    ASSERT_TRUE(StartCompanionFor(owner, secret, &companion));
    ASSERT_TRUE(WaitFor([&] {
        MSG msg;
        while (PeekMessageW(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        return hello != 0;
    }, 10000));

    // As Tvix sends: wParam its own handle, which a 32-bit program passes zero-extended.
    EXPECT_EQ(1, SendRequest(hello, (WPARAM)owner, Request(CompanionRead, secret, 0,
                                                           wide.Window(Main))));
    EXPECT_EQ(1, replies);
    EXPECT_EQ(mainUserData, reply.userData);
    EXPECT_TRUE(SameSecret(reply.secret, secret)) << "the reply carries the secret";
    // The wrong secret is refused for this owner too.
    unsigned char other[companionSecretSize];
    std::memcpy(other, secret, sizeof other);
    other[5] ^= 0x10;
    EXPECT_EQ(0, SendRequest(hello, (WPARAM)owner, Request(CompanionQuit, other)));
    EXPECT_TRUE(companion.Running());
    EXPECT_EQ(1, SendRequest(hello, (WPARAM)owner, Request(CompanionQuit, secret)));
    EXPECT_TRUE(companion.WaitExit(5000)) << "the Quit was ignored";
    DestroyWindow(owner);
}

// ---- Without the companion -----------------------------------------------------------------

// Tvix run from a folder without TvixHelper64.exe, or after its companion was killed: 32-bit
// windows keep every answer, 64-bit ones are tracked and show as undetermined, never with the
// previous target's values, and their user data is not written.
class WithoutCompanionTest : public Wow64Test, public ::testing::WithParamInterface<bool> {
  protected:
    void TearDown() override {
        Wow64Test::TearDown();
        if (alone) EXPECT_TRUE(alone->Close());
        if (folder.empty()) return;
        for (const char* file : {"Tvix.exe", "TvixHook.dll"})
            DeleteFileA((folder + "\\" + file).c_str());
        RemoveDirectoryA(folder.c_str());
    }

    // The Tvix to drive: a copy without the companion, or the usual one whose companion is killed.
    Tvix& StartWithoutCompanion() {
        if (GetParam()) {
            EXPECT_NO_FATAL_FAILURE(StartTvix());
            for (DWORD id : Companions()) {
                KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
                TerminateProcess(process.get(), 1);
                WaitProcessEnds(id, 5000);
            }
            return tvix;
        }
        folder = TestDirectory() + "\\wow64_alone";
        CreateDirectoryA(folder.c_str(), 0);
        for (const char* file : {"Tvix.exe", "TvixHook.dll"})
            EXPECT_TRUE(CopyFileA((BinDirectory() + "\\" + file).c_str(),
                                  (folder + "\\" + file).c_str(), FALSE));
        alone.reset(new Tvix(folder + "\\Tvix.exe"));
        EXPECT_TRUE(alone->StartEnglish());
        EXPECT_TRUE(ChildProcessesNamed(alone->Id(), "TvixHelper64.exe").empty());
        return *alone;
    }

    std::string folder;
    std::unique_ptr<Tvix> alone;
};

TEST_P(WithoutCompanionTest, SixtyFourBitWindowsShowTheCompanionIsMissing) {
    Tvix& spying = StartWithoutCompanion();
    ASSERT_TRUE(spying.Dialog());
    ProbeSpy spy(spying.Dialog());
    // 32-bit windows answer as always; each 64-bit one after a subclassed 32-bit one shows -1.
    for (int role : {EditWSub, LocalW, ButtonSub, Main}) {
        SCOPED_TRACE(role);
        ASSERT_TRUE(spy.HoverUntil(narrow.Window(role),
                                   role == LocalW || role == Main ? BST_UNCHECKED : BST_CHECKED));
        EXPECT_TRUE(spy.HoverUntil(wide.Window(role), BST_INDETERMINATE));
    }
    const std::string missing = "(64-bit window: the companion is missing)";
    for (int field : {IDC_USERDATA, IDC_EXTRA_WORD, IDC_WNDPROC, IDC_CLASS_EXTRA_WORD})
        EXPECT_TRUE(WaitFor([&] {
            return spy.Shows(wide.Window(Main)) && spying.Text(field) == missing;
        })) << field
            << " shows " << spying.Text(field);

    // The user-data field stands for the reason: typing writes nothing and changes nothing.
    SelectTab(spying, 1);
    SelectField(spying, IDC_USERDATA);
    TypeText("0x12");
    EXPECT_TRUE(Answers(wide.Window(Main)));
    EXPECT_EQ(missing, spying.Text(IDC_USERDATA));
    EXPECT_NE(0, GetWindowLongA(spying.Control(IDC_USERDATA), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(mainUserData, UserData(wide, Main)) << "written without the companion";

    // The cause gone, with a window this program can read itself, the values are back.
    ASSERT_TRUE(spy.HoverUntil(narrow.Window(EditWSub), BST_CHECKED));
    EXPECT_TRUE(WaitFor([&] { return spying.Text(IDC_USERDATA).rfind("0x", 0) == 0; }))
        << spying.Text(IDC_USERDATA);
    EXPECT_EQ(0, GetWindowLongA(spying.Control(IDC_USERDATA), GWL_STYLE) & ES_READONLY);
}

INSTANTIATE_TEST_SUITE_P(Companion, WithoutCompanionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Killed" : "NotBesideTvix";
                         });

} // namespace

// ---- The Windows window --------------------------------------------------------------------

namespace {

// The tree scenario of the 64-bit fixture beside the 32-bit one: Tvix under WoW64 lists, finds,
// targets and follows the 64-bit program's windows as it does the 32-bit ones'.
TEST(Wow64WindowTree, SixtyFourBitWindowsAreFoundTargetedMovedAlongAndKeptLive) {
    ASSERT_TRUE(RunsOn64BitWindows()) << "this suite runs in a 64-bit prefix";
    Fixture wide;
    ASSERT_TRUE(wide.Start("tree", Fixture64ExePath()));
    Tvix tvix;
    ASSERT_TRUE(tvix.StartEnglish());
    HWND tree = OpenTreeWindow(tvix);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(WaitFor([&] {
        return HasLineWithText(GetDlgItem(tree, IDC_TREE_VIEW), wide.Window(treescenario::Main),
                               "tvix_fixture64.exe");
    }));
    EXPECT_EQ("", FindEveryWindowAndTargetIt(tvix, tree, wide));
    EXPECT_EQ("", MoveAlongTheHierarchy(tvix, tree, wide));
    EXPECT_EQ("", ShowLiveChangesInPlace(tree, wide));
    EXPECT_TRUE(tvix.Close());
}

} // namespace
