// The exported mouse hooks called directly, and the global one from a real hook chain: what they
// post, what they pass on.
#include "hook/TvixHook.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

const char plainClass[] = "MouseHookPlain";

// A borderless pop-up with a group box round a button, and an opaque panel over a second button.
struct Target {
    HWND window, group, button, cover, covered;
};

using tvixtest::CenterOf;

class MouseHookTest : public ::testing::Test {
  protected:
    static TvixMouseProc mouseProc, lowLevelProc;
    HWND notify = 0;
    Target t = {};

    static void SetUpTestSuite() {
        tvixtest::RegisterPlainTestClass(plainClass);
        HMODULE library = LoadLibraryA("TvixHook.dll");
        mouseProc = (TvixMouseProc)GetProcAddress(library, "MouseProc");
        lowLevelProc = (TvixMouseProc)GetProcAddress(library, TVIX_LOW_LEVEL_MOUSE_EXPORT);
    }

    void SetUp() override {
        ASSERT_TRUE(mouseProc);
        ASSERT_TRUE(lowLevelProc);
        HINSTANCE instance = GetModuleHandleA(0);
        notify =
            CreateWindowExA(0, plainClass, "notify", WS_POPUP, 0, 0, 10, 10, 0, 0, instance, 0);
        t.window = CreateWindowExA(WS_EX_TOPMOST, plainClass, "", WS_POPUP | WS_VISIBLE, 500, 200,
                                   300, 200, 0, 0, instance, 0);
        const DWORD child = WS_CHILD | WS_VISIBLE;
        t.group = CreateWindowExA(0, "Button", "", child | BS_GROUPBOX, 10, 10, 200, 80, t.window,
                                  0, instance, 0);
        t.button =
            CreateWindowExA(0, "Button", "", child, 30, 30, 80, 30, t.window, 0, instance, 0);
        t.cover =
            CreateWindowExA(0, plainClass, "", child, 10, 100, 200, 80, t.window, 0, instance, 0);
        t.covered =
            CreateWindowExA(0, "Button", "", child, 30, 120, 80, 30, t.window, 0, instance, 0);
        // Both global hooks are set.
        ASSERT_TRUE(InstallHooks(notify));
        Drain();
    }

    void TearDown() override {
        UninstallHooks();
        DestroyWindow(t.window);
        DestroyWindow(notify);
    }

    // Takes every notification out of the queue.
    std::vector<MSG> Drain() const {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageA(&msg, notify, WM_HOOKNOTIFY, WM_HOOKNOTIFY, PM_REMOVE))
            taken.push_back(msg);
        return taken;
    }

    // Notifications about this mouse message: the hooks are global, so a real event elsewhere on
    // the desktop may post too, but never with the rare messages the cases use.
    static std::vector<MSG> About(const std::vector<MSG>& notifications, UINT mouseMessage) {
        std::vector<MSG> matching;
        for (const MSG& m : notifications)
            if ((UINT)m.lParam == mouseMessage) matching.push_back(m);
        return matching;
    }
    std::vector<MSG> NotificationsFor(UINT mouseMessage) const {
        return About(Drain(), mouseMessage);
    }
};

TvixMouseProc MouseHookTest::mouseProc = nullptr;
TvixMouseProc MouseHookTest::lowLevelProc = nullptr;

struct DirectCase {
    const char* name;
    int code;
    UINT message;
    // Where the point lies, and whether a notification naming that window is expected.
    enum Where { Button, GroupInside, Covered, Parent, Nowhere } where;
    bool posts;
};

void PrintTo(const DirectCase& c, std::ostream* os) {
    *os << c.name;
}

const DirectCase directCases[] = {
    {"NegativeCodeOnlyPassesOn", -1, WM_RBUTTONDBLCLK, DirectCase::Button, false},
    {"LeftButtonDownIsNotReported", HC_ACTION, WM_LBUTTONDOWN, DirectCase::Button, false},
    {"MoveNamesTheButton", HC_ACTION, WM_MOUSEMOVE, DirectCase::Button, true},
    {"NoRemoveIsReportedAlike", HC_NOREMOVE, WM_MBUTTONUP, DirectCase::Button, true},
    {"LeftButtonUpIsReported", HC_ACTION, WM_LBUTTONUP, DirectCase::Button, true},
    {"DoubleClickIsReported", HC_ACTION, WM_LBUTTONDBLCLK, DirectCase::Button, true},
    {"WheelIsReported", HC_ACTION, WM_MOUSEWHEEL, DirectCase::Button, true},
    {"NonClientMessageIsReported", HC_ACTION, WM_NCMOUSEMOVE, DirectCase::Parent, true},
    {"GroupBoxInsideNamesTheGroupBox", HC_ACTION, WM_RBUTTONUP, DirectCase::GroupInside, true},
    {"CoveredButtonWinsOverItsCover", HC_ACTION, WM_MBUTTONDBLCLK, DirectCase::Covered, true},
    {"NoWindowIsReportedAsZero", HC_ACTION, WM_RBUTTONDOWN, DirectCase::Nowhere, true},
};

class MouseProcDirectTest : public MouseHookTest,
                            public ::testing::WithParamInterface<DirectCase> {};

// The screen point of the case, and the window the search must find there.
POINT PointOf(const Target& t, DirectCase::Where where, HWND* expected) {
    switch (where) {
    case DirectCase::Button: *expected = t.button; return CenterOf(t.button);
    case DirectCase::GroupInside: *expected = t.group; return {500 + 150, 200 + 70};
    case DirectCase::Covered: *expected = t.covered; return CenterOf(t.covered);
    case DirectCase::Parent: *expected = t.window; return {500 + 250, 200 + 20};
    case DirectCase::Nowhere: break;
    }
    *expected = 0;
    return {-5000, -5000};
}

TEST_P(MouseProcDirectTest, PostsTheFoundWindowAndPutsItInTheRecord) {
    const DirectCase& c = GetParam();
    HWND expected = 0;
    POINT point = PointOf(t, c.where, &expected);
    // Windows' own idea of the window; the hook replaces it with the one it found.
    MOUSEHOOKSTRUCT record = {point, notify, HTCLIENT, 0};

    mouseProc(c.code, c.message, (LPARAM)&record);

    std::vector<MSG> posted = NotificationsFor(c.message);
    if (!c.posts) {
        EXPECT_TRUE(posted.empty());
        EXPECT_EQ(notify, record.hwnd) << "the record goes on untouched";
        return;
    }
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(notify, posted[0].hwnd);
    EXPECT_EQ((WPARAM)expected, posted[0].wParam);
    EXPECT_EQ(expected, record.hwnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseProcDirectTest, ::testing::ValuesIn(directCases),
                         [](const ::testing::TestParamInfo<DirectCase>& info) {
                             return std::string(info.param.name);
                         });

// The low-level hook the library sets on 64-bit Windows reports raw input (client moves, buttons,
// wheels) by the same rule, with the same notification; its record has no window to replace.
const DirectCase lowLevelCases[] = {
    {"NegativeCodeOnlyPassesOn", -1, WM_RBUTTONUP, DirectCase::Button, false},
    {"LeftButtonDownIsNotReported", HC_ACTION, WM_LBUTTONDOWN, DirectCase::Button, false},
    {"MoveNamesTheButton", HC_ACTION, WM_MOUSEMOVE, DirectCase::Button, true},
    {"LeftButtonUpIsReported", HC_ACTION, WM_LBUTTONUP, DirectCase::Button, true},
    {"WheelIsReported", HC_ACTION, WM_MOUSEWHEEL, DirectCase::Button, true},
    {"HorizontalWheelIsReported", HC_ACTION, WM_MOUSEHWHEEL, DirectCase::Parent, true},
    {"GroupBoxInsideNamesTheGroupBox", HC_ACTION, WM_RBUTTONDOWN, DirectCase::GroupInside, true},
    {"CoveredButtonWinsOverItsCover", HC_ACTION, WM_MBUTTONUP, DirectCase::Covered, true},
    {"NoWindowIsReportedAsZero", HC_ACTION, WM_XBUTTONUP, DirectCase::Nowhere, true},
};

class LowLevelMouseProcTest : public MouseHookTest,
                              public ::testing::WithParamInterface<DirectCase> {};

TEST_P(LowLevelMouseProcTest, PostsTheFoundWindowByTheSameRule) {
    const DirectCase& c = GetParam();
    HWND expected = 0;
    MSLLHOOKSTRUCT record = {PointOf(t, c.where, &expected), 0, LLMHF_INJECTED, 0, 0};

    lowLevelProc(c.code, c.message, (LPARAM)&record);

    std::vector<MSG> posted = NotificationsFor(c.message);
    if (!c.posts) {
        EXPECT_TRUE(posted.empty());
        return;
    }
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(notify, posted[0].hwnd);
    EXPECT_EQ((WPARAM)expected, posted[0].wParam);
}

INSTANTIATE_TEST_SUITE_P(Cases, LowLevelMouseProcTest, ::testing::ValuesIn(lowLevelCases),
                         [](const ::testing::TestParamInfo<DirectCase>& info) {
                             return std::string(info.param.name);
                         });

// No window to notify, or one that is gone: the post is lost and nothing else happens. A post to
// the null window would land in this thread's own queue as a thread message.
TEST_F(MouseHookTest, NullOrStaleNotificationWindowOnlyLosesThePost) {
    HWND gone = CreateWindowExA(0, plainClass, "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    DestroyWindow(gone);
    for (HWND target : {HWND(0), gone}) {
        SCOPED_TRACE(target ? "stale window" : "null window");
        UninstallHooks();
        ASSERT_TRUE(InstallHooks(target));
        MOUSEHOOKSTRUCT record = {CenterOf(t.button), 0, HTCLIENT, 0};
        mouseProc(HC_ACTION, WM_MOUSEMOVE, (LPARAM)&record);
        EXPECT_EQ(t.button, record.hwnd);
        MSG msg;
        EXPECT_FALSE(PeekMessageA(&msg, (HWND)-1, WM_HOOKNOTIFY, WM_HOOKNOTIFY, PM_REMOVE))
            << "a thread message reached the hooked thread";
        EXPECT_FALSE(PeekMessageA(&msg, 0, WM_HOOKNOTIFY, WM_HOOKNOTIFY, PM_REMOVE));
    }
}

// A real chain on this thread: the driver hook, set last and so called first, hands each call to
// the library's MouseProc, possibly with another code; the recorder after it sees what is passed
// on.
struct Passed {
    int code;
    WPARAM message;
    HWND window;
};
std::vector<Passed> passedOn;
TvixMouseProc chainedMouseProc = nullptr;
int codeOverride = 0; // 0: the code Windows gives

LRESULT CALLBACK RecorderHook(int code, WPARAM wParam, LPARAM lParam) {
    passedOn.push_back({code, wParam, ((MOUSEHOOKSTRUCT*)lParam)->hwnd});
    return 0;
}

LRESULT CALLBACK DriverHook(int code, WPARAM wParam, LPARAM lParam) {
    return chainedMouseProc(codeOverride ? codeOverride : code, wParam, lParam);
}

class MouseHookChainTest : public MouseHookTest {
  protected:
    HHOOK recorder = 0, driver = 0;

    void SetUp() override {
        MouseHookTest::SetUp();
        // Only this thread's chain runs: the record still names the window to notify.
        UninstallHooks();
        chainedMouseProc = mouseProc;
        codeOverride = 0;
        recorder = SetWindowsHookExA(WH_MOUSE, RecorderHook, 0, GetCurrentThreadId());
        driver = SetWindowsHookExA(WH_MOUSE, DriverHook, 0, GetCurrentThreadId());
        ASSERT_TRUE(recorder && driver);
        SetCursorPos(900, 700);
        MSG msg;
        while (PeekMessageA(&msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
        passedOn.clear();
        Drain();
    }

    void TearDown() override {
        UnhookWindowsHookEx(driver);
        UnhookWindowsHookEx(recorder);
        MouseHookTest::TearDown();
    }

    // Waits for a mouse message of this thread with the given PeekMessage flag; the hooks run then.
    bool PeekMouse(UINT flag, MSG* msg) {
        DWORD start = GetTickCount();
        do {
            if (PeekMessageA(msg, 0, WM_MOUSEFIRST, WM_MOUSELAST, flag)) return true;
            Sleep(5);
        } while (GetTickCount() - start < 2000);
        return false;
    }

    void MoveOverCovered() {
        POINT p = CenterOf(t.covered);
        SetCursorPos(p.x, p.y);
    }

    std::vector<Passed> PassedFor(WPARAM message) const {
        std::vector<Passed> found;
        for (const Passed& p : passedOn)
            if (p.message == message) found.push_back(p);
        return found;
    }
};

TEST_F(MouseHookChainTest, NextHookSeesTheFoundWindowForEveryPeekAndRemoval) {
    MoveOverCovered();
    MSG msg;
    ASSERT_TRUE(PeekMouse(PM_NOREMOVE, &msg));
    ASSERT_EQ((UINT)WM_MOUSEMOVE, msg.message);
    ASSERT_EQ(t.cover, msg.hwnd) << "Windows gives the message to the cover";
    ASSERT_TRUE(PeekMouse(PM_REMOVE, &msg));

    std::vector<Passed> moves = PassedFor(WM_MOUSEMOVE);
    ASSERT_GE(moves.size(), 2u);
    bool peeked = false, removed = false;
    for (const Passed& p : moves) {
        EXPECT_EQ(t.covered, p.window);
        peeked |= p.code == HC_NOREMOVE;
        removed |= p.code == HC_ACTION;
    }
    EXPECT_TRUE(peeked && removed);
    std::vector<MSG> posted = NotificationsFor(WM_MOUSEMOVE);
    EXPECT_EQ(moves.size(), posted.size()) << "one notification per hook call";
    for (const MSG& m : posted)
        EXPECT_EQ((WPARAM)t.covered, m.wParam);
}

TEST_F(MouseHookChainTest, NegativeCodeGoesOnUntouchedAndUnreported) {
    codeOverride = -1;
    MoveOverCovered();
    MSG msg;
    ASSERT_TRUE(PeekMouse(PM_REMOVE, &msg));
    std::vector<Passed> moves = PassedFor(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    for (const Passed& p : moves) {
        EXPECT_EQ(-1, p.code);
        EXPECT_EQ(t.cover, p.window);
    }
    EXPECT_TRUE(NotificationsFor(WM_MOUSEMOVE).empty());
}

TEST_F(MouseHookChainTest, LeftButtonPressGoesOnUntouchedAndReleaseIsReported) {
    MoveOverCovered();
    MSG msg;
    ASSERT_TRUE(PeekMouse(PM_REMOVE, &msg));
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
    bool down = false, up = false;
    DWORD start = GetTickCount();
    while (!(down && up) && GetTickCount() - start < 2000 && PeekMouse(PM_REMOVE, &msg)) {
        down |= msg.message == WM_LBUTTONDOWN;
        up |= msg.message == WM_LBUTTONUP;
    }
    ASSERT_TRUE(down && up);

    std::vector<Passed> presses = PassedFor(WM_LBUTTONDOWN), releases = PassedFor(WM_LBUTTONUP);
    ASSERT_FALSE(presses.empty());
    ASSERT_FALSE(releases.empty());
    for (const Passed& p : presses)
        EXPECT_EQ(t.cover, p.window);
    for (const Passed& p : releases)
        EXPECT_EQ(t.covered, p.window);
    std::vector<MSG> posted = Drain();
    EXPECT_TRUE(About(posted, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(releases.size(), About(posted, WM_LBUTTONUP).size());
}

} // namespace
