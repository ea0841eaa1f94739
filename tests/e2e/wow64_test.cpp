// Tvix on 64-bit Windows, run in a 64-bit prefix where it runs under WoW64 beside its companion:
// the mouse tracks windows of both bitnesses, the probe answers right in both, 64-bit values show
// and are written whole, threads Tvix never looked at pay nothing, the companion ends with Tvix,
// and without the companion 64-bit windows say that it is missing.
#include "res/resource.h"
#include "tests/fixture/BitnessProtocol.h"
#include "tests/fixture/TreeProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ChildProcess.h"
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
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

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

// The wheel retargets and repaints the screen, which takes the frame away; a move over Tvix's own
// windows is ignored or tracked as the setting says.
TEST_F(Wow64Test, WheelAndSpyingOnItselfKeepTheirRules) {
    for (DWORD noSpyOnSelf : {1u, 0u}) {
        SCOPED_TRACE(noSpyOnSelf);
        ASSERT_NO_FATAL_FAILURE(StartTvix({Dword("NoSpyUnderYourself", noSpyOnSelf)}));
        // A top level of another process: its frame shows on screen.
        HWND main = wide.Window(Main);
        ASSERT_TRUE(SpyOn(tvix, main, EmptyCorner(main)));
        std::vector<POINT> frame = FramePoints(WindowRect(main));
        ASSERT_TRUE(WaitFor([&] { return AllBlack(frame); }));

        INPUT wheel = {};
        wheel.type = INPUT_MOUSE;
        wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
        wheel.mi.mouseData = WHEEL_DELTA;
        SendInput(1, &wheel, sizeof wheel);
        EXPECT_TRUE(WaitFor([&] { return NoneBlack(frame); })) << "the screen was repainted";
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

TEST_F(Wow64Test, ManyProbesLeaveNoProbeWindowAndNoSlotInEitherProcess) {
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

// The 64-bit responder takes a 32-bit sender's address from its low 32 bits, and writes nothing
// that is not a genuine slot: the checks run on a thread that carries it (Tvix had it set there).
TEST_F(Wow64Test, The64BitResponderWritesOnlyIntoGenuineSlots) {
    ASSERT_NO_FATAL_FAILURE(StartTvix());
    HWND target = wide.Window(EditWSub); // an answer would be 1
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
        {"a value no sender leaves in its slot", at(MemOddValue), MemOddValue},
        {"read-only page above 2 GB, sign-extended", at(MemHighReadOnly), MemHighReadOnly},
    };
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.what);
        if (h.address > 0x10) ASSERT_NE(0u, h.address);
        LRESULT before = h.kind ? wide.Command(ReadMemory, h.kind) : 0;
        EXPECT_TRUE(SendProbe(target, (LPARAM)h.address));
        ASSERT_TRUE(wide.Process().Running());
        if (h.kind) EXPECT_EQ(before, wide.Command(ReadMemory, h.kind));
    }
    // A slot above 4 GB, sent from the 64-bit process itself, is nobody's; nor is the slot its
    // low 32 bits name.
    ASSERT_NE(0u, at(MemAbove4G));
    ASSERT_TRUE(wide.Command(ProbeFromHere, MemAbove4G << 8 | EditWSub));
    EXPECT_EQ(0, wide.Command(ReadMemory, MemAbove4G));
    EXPECT_EQ(0, wide.Command(ReadMemory, MemAlias));

    // Genuine slots are answered: one below 2 GB, and one above it whose address reaches the
    // 64-bit thread sign-extended.
    ASSERT_GE(at(MemHighSlot), 0x80000000u);
    for (int kind : {MemLowSlot, MemHighSlot}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(0, wide.Command(ReadMemory, kind));
        EXPECT_TRUE(SendProbe(target, (LPARAM)at(kind)));
        EXPECT_EQ(1, wide.Command(ReadMemory, kind));
    }
    ASSERT_TRUE(wide.Command(ProbeFromHere, MemAlias << 8 | EditWSub));
    EXPECT_EQ(1, wide.Command(ReadMemory, MemAlias)) << "the same thread answers its own sends";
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
