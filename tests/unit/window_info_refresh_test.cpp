// The refresh on the real pages, for a window of another process: a field the user changed is
// written again, and a window that is gone shows zeros and no text.
#include "hook/TvixHook.h"
#include "pages/InfoPages.h"
#include "pages/ProbeResponders.h"
#include "res/resource.h"
#include "tests/fixture/PagesProtocol.h"
#include "tests/fixture/PanelProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/HookLibrary.h"
#include "tests/support/RemoteMemory.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include "tests/unit/HungWindows.h"
#include "tests/unit/ProgramPages.h"
#include "tests/unit/WindowThread.h"
#include "win32/AnswerWatch.h"
#include "win32/BoundedCalls.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>

using namespace tvixtest;

namespace {

class WindowInfoRefreshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("pages_props"));
        target = fixture.Window(PagesMain);
        ASSERT_TRUE(target);
        tracking = {1, target, 0};
        mainDlg = CreateProgramPages(tracking);
        ASSERT_TRUE(mainDlg);
    }
    void TearDown() override {
        if (mainDlg) DestroyWindow(mainDlg);
    }

    // What the user does: replaces the field's text by typing a character.
    static void UserTypes(HWND page, int id, char key) {
        HWND field = GetDlgItem(page, id);
        SendMessageA(field, EM_SETSEL, 0, -1);
        SendMessageA(field, WM_CHAR, (WPARAM)key, 0);
    }

    Fixture fixture;
    HWND target = 0;
    TrackingState tracking = {};
    HWND mainDlg = 0;
};

TEST_F(WindowInfoRefreshTest, AFieldTheUserChangedShowsTheTargetAgainAfterTheNextRefresh) {
    HWND page = InfoPages().interfacePage;
    RefreshWindowInfo();
    const std::string x = std::to_string(pagesMainRect.left);
    ASSERT_EQ(x, PageField(page, IDC_POS_X));
    const std::string text = PageField(page, IDC_WINDOW_TEXT);
    ASSERT_EQ(127u, text.size());

    struct Case {
        HWND page;
        int field;
        std::string shown;
    };
    // While spying, a typed position is not applied, and "7" is no hexadecimal user data without
    // its "0x": nothing reaches the target, and the refresh puts the real value back.
    const Case cases[] = {
        {page, IDC_POS_X, x},
        {page, IDC_POS_Y, std::to_string(pagesMainRect.top)},
        {InfoPages().insidePage, IDC_USERDATA, "0x5a5a0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_EQ(c.shown, PageField(c.page, c.field));
        UserTypes(c.page, c.field, '7');
        ASSERT_EQ("7", PageField(c.page, c.field));
        RefreshWindowInfo();
        EXPECT_EQ(c.shown, PageField(c.page, c.field));
    }
    RECT r = WindowRect(target);
    EXPECT_EQ(pagesMainRect.left, r.left);
    EXPECT_EQ(pagesMainRect.top, r.top);
}

// Each refresh writes the size back once (width, then height) and, while frozen, the position
// (X, then Y): one SetWindowPos each, whether or not a field's text changed. A refresh that wrote
// back through the fields' change notifications as well would send more.
TEST(RefreshWriteBackTest, EachRefreshWritesTheSizeAndWhileFrozenThePositionBackOnce) {
    Fixture targets;
    ASSERT_TRUE(targets.Start("panel_targets"));
    HWND plain = targets.Window(panelfx::Plain);
    ASSERT_TRUE(plain);
    TrackingState tracking = {1, plain, 0};
    HWND mainDlg = CreateProgramPages(tracking);
    ASSERT_TRUE(mainDlg);
    const int seen = panelfx::Counter(panelfx::Plain, panelfx::SeenPosChanging);
    struct Case {
        const char* what;
        LONG spying;
        LONG writes;
    };
    // The first refresh of each state changes the fields' texts, the second finds them shown.
    const Case cases[] = {{"spying, new texts", 1, 2},
                          {"spying, texts shown", 1, 2},
                          {"frozen", 0, 4},
                          {"frozen, texts shown", 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracking.spying = c.spying;
        targets.ResetCounts();
        RefreshWindowInfo();
        // The calls are asynchronous for another process's window: wait for them, then make sure
        // no further one comes.
        EXPECT_TRUE(WaitFor([&] { return targets.Count(seen) >= c.writes; }, 3000));
        PumpMessages(300);
        EXPECT_EQ(c.writes, targets.Count(seen));
    }
    RECT r = WindowRect(plain);
    EXPECT_EQ(500, r.left) << "nothing moved";
    EXPECT_EQ(300, r.right - r.left) << "nothing resized";
    DestroyWindow(mainDlg);
}

TEST_F(WindowInfoRefreshTest, AWindowThatIsGoneShowsZerosAndNoText) {
    RefreshWindowInfo();
    ASSERT_NE("", PageField(InfoPages().interfacePage, IDC_WINDOW_TEXT));
    ASSERT_EQ("0x1234abcd", PageField(InfoPages().insidePage, IDC_EXTRA_WORD));
    fixture.Process().Terminate();
    ASSERT_FALSE(IsWindow(target));

    RefreshWindowInfo();
    struct Case {
        HWND page;
        int field;
        const char* shown;
    };
    const Case cases[] = {
        {InfoPages().interfacePage, IDC_WINDOW_TEXT, ""},
        {InfoPages().interfacePage, IDC_WIDTH, "0"},
        {InfoPages().interfacePage, IDC_HEIGHT, "0"},
        {InfoPages().interfacePage, IDC_POS_X, "0"},
        {InfoPages().interfacePage, IDC_POS_Y, "0"},
        {InfoPages().interfacePage, IDC_CLIENT_WIDTH, "0"},
        {InfoPages().interfacePage, IDC_CLIENT_HEIGHT, "0"},
        {InfoPages().interfacePage, IDC_STYLE_WORD, "0x0"},
        {InfoPages().interfacePage, IDC_EXSTYLE_WORD, "0x0"},
        {InfoPages().insidePage, IDC_WNDPROC, "0x0"},
        {InfoPages().insidePage, IDC_THREAD_ID, "0x0"},
        {InfoPages().insidePage, IDC_PROCESS_ID, "0x0"},
        {InfoPages().insidePage, IDC_USERDATA, "0x0"},
        {InfoPages().insidePage, IDC_EXTRA_WORD, "0x0"},
        {InfoPages().insidePage, IDC_EXTRA_SIZE, "0"},
        {InfoPages().classPage, IDC_CLASS_NAME, ""},
        {InfoPages().classPage, IDC_CLASS_EXTRA_WORD, "0x0"},
        {InfoPages().classPage, IDC_CLASS_EXTRA_SIZE, "0"},
        {InfoPages().classPage, IDC_CLASS_STYLE_WORD, "0x0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, PageField(c.page, c.field)) << c.field;
    BringPagesUpToDate();
    EXPECT_EQ(0,
              SendDlgItemMessageA(InfoPages().interfacePage, IDC_STYLE_LIST, LB_GETSELCOUNT, 0, 0));
    EXPECT_EQ(
        0, SendDlgItemMessageA(InfoPages().classPage, IDC_CLASS_STYLE_LIST, LB_GETSELCOUNT, 0, 0));
}

// A window of another thread of this process that stops answering: until released, it takes each
// send as it comes (so that each one is counted) but answers none whose answer somebody awaits,
// nor the one whose answer would call back; notifications need no answer and go through.
struct StuckWindow {
    HANDLE release = CreateEventA(0, TRUE, FALSE, 0);
    WNDPROC classProc = 0;
    std::atomic<int> textRequests{0}, probes{0}, callbacks{0};
};
StuckWindow stuckSeen;

LRESULT CALLBACK StuckProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD kind = InSendMessageEx(0);
    if (message == WM_GETTEXT) ++stuckSeen.textRequests;
    if (message == RegisterWindowMessageA(TVIX_GETWNDPROC_NAME)) ++stuckSeen.probes;
    if (kind & ISMEX_CALLBACK) ++stuckSeen.callbacks;
    bool awaited = (kind & (ISMEX_SEND | ISMEX_CALLBACK)) && !(kind & ISMEX_NOTIFY);
    if (awaited && WaitForSingleObject(stuckSeen.release, 0) == WAIT_TIMEOUT) {
        // Looking at the queue takes the next sends, each in a call of its own, like this one.
        MSG msg;
        while (WaitForSingleObject(stuckSeen.release, 1) == WAIT_TIMEOUT)
            PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
    }
    return CallWindowProcA(stuckSeen.classProc, window, message, wParam, lParam);
}

// Hears that a thread answers again, as the main dialog does.
DWORD answeredAgain;
LRESULT CALLBACK HearAnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 3) answeredAgain = (DWORD)wParam;
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window whose thread has stopped pumping: the first refresh asks it for its text once, waits
// out the timeout and sends no probe; later refreshes ask it nothing and place nothing; the box
// shows no answer rather than the previous target's. Once the thread answers again the program
// hears of it, and one more refresh shows the window's text.
TEST_F(WindowInfoRefreshTest, ATargetThatDoesNotAnswerIsAskedOnceAndNotProbed) {
    HANDLE created = CreateEventA(0, TRUE, FALSE, 0);
    HWND stuck = 0;
    DWORD stuckThread = 0;
    std::thread owner([&] {
        stuck = CreateWindowExA(0, "Static", "stuck", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
        stuckSeen.classProc =
            (WNDPROC)SetWindowLongA(stuck, GWL_WNDPROC, (LONG)(LONG_PTR)StuckProc);
        stuckThread = GetCurrentThreadId();
        SetEvent(created);
        MSG msg;
        while (GetMessageA(&msg, 0, 0, 0) > 0)
            DispatchMessageA(&msg);
        DestroyWindow(stuck);
    });
    WaitForSingleObject(created, INFINITE);
    HWND listener = CreateWindowExA(0, "Static", "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, 0, 0);
    SetWindowLongA(listener, GWL_WNDPROC, (LONG)(LONG_PTR)HearAnswerProc);
    PostWhenAnswering(listener, WM_APP + 3);
    // A previous answer of 1: a window of this thread whose procedure is not its class's.
    HWND subclassed = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    SetWindowLongA(subclassed, GWL_WNDPROC, (LONG)(LONG_PTR)DefWindowProcA);
    tracking.target = subclassed;
    RefreshWindowInfo();
    DestroyWindow(subclassed);
    ASSERT_EQ((UINT)BST_CHECKED, PageCheck(InfoPages().insidePage, IDC_SUBCLASSED));
    const std::set<DWORD_PTR> slotsBefore = SlotShapedAllocations(GetCurrentProcess());

    tracking.target = stuck;
    for (int refresh = 0; refresh < 3; ++refresh) {
        SCOPED_TRACE(refresh);
        RefreshWindowInfo();
        EXPECT_EQ("", PageField(InfoPages().interfacePage, IDC_WINDOW_TEXT));
        EXPECT_EQ((UINT)BST_INDETERMINATE, PageCheck(InfoPages().insidePage, IDC_SUBCLASSED));
    }
    EXPECT_EQ(slotsBefore, SlotShapedAllocations(GetCurrentProcess())) << "a slot was placed";

    EXPECT_EQ(1, stuckSeen.textRequests) << "asked again";
    EXPECT_EQ(0, stuckSeen.probes);

    // Answering again, the thread answers the send that would call back, and the program hears.
    SetEvent(stuckSeen.release);
    EXPECT_TRUE(WaitFor([&] { return answeredAgain == stuckThread; }));
    EXPECT_EQ(1, stuckSeen.callbacks);
    RefreshAfterAnswer(answeredAgain);
    EXPECT_EQ("stuck", PageField(InfoPages().interfacePage, IDC_WINDOW_TEXT));
    EXPECT_EQ(1, stuckSeen.probes) << "probed again once it answers";

    PostWhenAnswering(0, 0);
    DestroyWindow(listener);
    PostThreadMessageA(stuckThread, WM_QUIT, 0, 0);
    owner.join();
    CloseHandle(created);
}

// With every helper held by an edit of a hung window, a style picked from the list for another
// hung target is not attempted, and the style word's field says that the window does not answer;
// the next refresh of a window that answers shows its word again.
TEST_F(WindowInfoRefreshTest, AStyleEditNotAttemptedSaysTheWindowDoesNotAnswer) {
    HWND page = InfoPages().interfacePage;
    RefreshWindowInfo();
    const std::string word = PageField(page, IDC_STYLE_WORD);
    ASSERT_EQ(0u, word.find("0x"));
    {
        HungWindows hung(helperThreadLimit + 1);
        for (int i = 0; i < helperThreadLimit; ++i)
            ASSERT_TRUE(SetTargetWindowLong(hung.Window(i), GWL_EXSTYLE, WS_EX_TOOLWINDOW));
        tracking.target = hung.Window(helperThreadLimit);
        HWND list = GetDlgItem(page, IDC_STYLE_LIST);
        SendMessageA(list, LB_SETSEL, TRUE, 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_STYLE_LIST, LBN_SELCHANGE), (LPARAM)list);
        char shown[64] = "";
        GetDlgItemTextA(page, IDC_STYLE_WORD, shown, sizeof shown);
        EXPECT_STREQ("Does not answer", shown);
    }
    tracking.target = target;
    RefreshWindowInfo();
    EXPECT_EQ(word, PageField(page, IDC_STYLE_WORD));
}

// The responder goes onto a probed thread once, however often its windows are refreshed, and off
// it once the thread has ended; the program's own thread carries it only while it probes.
TEST_F(WindowInfoRefreshTest, AProbedThreadCarriesTheResponderOnceAndThisThreadOnlyWhileProbing) {
    RemoveProbeResponders();
    HWND inside = InfoPages().insidePage;
    WindowThread other(true);
    tracking.target = other.Window();
    for (int refresh = 0; refresh < 5; ++refresh) {
        SCOPED_TRACE(refresh);
        RefreshWindowInfo();
        ASSERT_EQ((UINT)BST_CHECKED, PageCheck(inside, IDC_SUBCLASSED));
        EXPECT_EQ(1, ResponderThreadCount());
    }

    HWND own = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    tracking.target = own;
    RefreshWindowInfo();
    EXPECT_EQ((UINT)BST_UNCHECKED, PageCheck(inside, IDC_SUBCLASSED))
        << "answered during the probe";
    EXPECT_EQ(1, ResponderThreadCount());
    // After the probe nothing answers here: a genuine probe gets no answer posted.
    const DWORD serial = 0x5eed;
    SendMessageA(own, RegisterWindowMessageA(TVIX_GETWNDPROC_NAME), (WPARAM)DriverAnswerWindow(),
                 serial);
    EXPECT_EQ(noPostedAnswer, TakePostedAnswer(serial));
    DestroyWindow(own);

    other.End();
    ForgetEndedResponderThreads();
    EXPECT_EQ(0, ResponderThreadCount());
}

// Nobody sees a hidden page: its fields are written once the queue is idle (when WM_TIMER comes),
// or as it is shown, and read then they show the last refresh's values. The page shown is
// written by the refresh itself.
TEST_F(WindowInfoRefreshTest, AHiddenPageShowsTheLastRefreshOnceTheQueueIsIdleOrItIsShown) {
    auto field = [](HWND page, int id) {
        wchar_t text[256] = L"";
        GetDlgItemTextW(page, id, text, 256);
        return Utf8(text);
    };
    const InfoPageHandles& pages = InfoPages();
    HWND popup = fixture.Window(PagesPopup);
    struct Case {
        const char* what;
        HWND target;
        bool showClassPage; // otherwise the queue goes idle
    };
    const Case cases[] = {{"the queue idle", target, false},
                          {"the Class page shown", popup, true},
                          {"the queue idle again", target, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tracking.target = c.target;
        RefreshWindowInfo();
        const std::string width =
            std::to_string(WindowRect(c.target).right - WindowRect(c.target).left);
        if (ShownPage() == pages.interfacePage)
            EXPECT_EQ(width, field(pages.interfacePage, IDC_WIDTH)) << "the page shown";
        if (c.showClassPage) {
            SendMessageA(pages.tab, TCM_SETCURSEL, 2, 0);
            ShowSelectedPage();
            EXPECT_EQ(ClassOf(c.target), field(pages.classPage, IDC_CLASS_NAME)) << "as shown";
        }
        PumpMessages(200);
        EXPECT_EQ(HandleText(c.target), field(pages.insidePage, IDC_HANDLE));
        EXPECT_EQ(ClassOf(c.target), field(pages.classPage, IDC_CLASS_NAME));
        EXPECT_EQ(width, field(pages.interfacePage, IDC_WIDTH));
    }
}

} // namespace
