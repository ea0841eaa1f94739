// The refresh on the real pages, for a window of another process: a field the user changed is
// written again, and a window that is gone or does not answer shows why in place of its values.
#include "hook/TvixHook.h"
#include "pages/InfoPages.h"
#include "pages/ProbeResponders.h"
#include "res/resource.h"
#include "tests/fixture/PagesProtocol.h"
#include "tests/fixture/PanelProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/RemoteMemory.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include "tests/unit/ProgramPages.h"
#include "tests/unit/WindowThread.h"
#include "win32/AnswerWatch.h"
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

TEST_F(WindowInfoRefreshTest, AWindowThatIsGoneShowsWhyInEveryFieldAndTakesNoEdits) {
    RefreshWindowInfo();
    ASSERT_NE("", PageField(InfoPages().interfacePage, IDC_WINDOW_TEXT));
    ASSERT_EQ("0x1234abcd", PageField(InfoPages().insidePage, IDC_EXTRA_WORD));
    fixture.Process().Terminate();
    ASSERT_FALSE(IsWindow(target));

    RefreshWindowInfo();
    const InfoPageHandles& pages = InfoPages();
    const std::string gone = "(window is gone)";
    struct Case {
        HWND page;
        int field;
    };
    const Case cases[] = {
        {pages.interfacePage, IDC_WINDOW_TEXT},   {pages.interfacePage, IDC_WIDTH},
        {pages.interfacePage, IDC_HEIGHT},        {pages.interfacePage, IDC_POS_X},
        {pages.interfacePage, IDC_POS_Y},         {pages.interfacePage, IDC_CLIENT_WIDTH},
        {pages.interfacePage, IDC_CLIENT_HEIGHT}, {pages.interfacePage, IDC_STYLE_WORD},
        {pages.interfacePage, IDC_EXSTYLE_WORD},  {pages.insidePage, IDC_WNDPROC},
        {pages.insidePage, IDC_THREAD_ID},        {pages.insidePage, IDC_PROCESS_ID},
        {pages.insidePage, IDC_USERDATA},         {pages.insidePage, IDC_EXTRA_WORD},
        {pages.insidePage, IDC_EXTRA_SIZE},       {pages.insidePage, IDC_COLOR},
        {pages.classPage, IDC_CLASS_NAME},        {pages.classPage, IDC_CLASS_EXTRA_WORD},
        {pages.classPage, IDC_CLASS_EXTRA_SIZE},  {pages.classPage, IDC_CLASS_STYLE_WORD},
        {pages.processPage, IDC_PROGRAM},         {pages.processPage, IDC_PROGRAM_PATH},
        {pages.processPage, IDC_PR_PROCESS_ID},   {pages.processPage, IDC_PARENT_ID},
        {pages.processPage, IDC_BITNESS},         {pages.processPage, IDC_INTEGRITY},
        {pages.processPage, IDC_ELEVATED},        {pages.processPage, IDC_WINDOW_DPI},
        {pages.processPage, IDC_DPI_AWARENESS},   {pages.processPage, IDC_MONITOR_DPI},
        {pages.processPage, IDC_CONTENT_PROGRAM},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gone, PageField(c.page, c.field)) << c.field;
    // The handle is what it was: a number, and the one that is gone.
    EXPECT_NE(gone, PageField(pages.insidePage, IDC_HANDLE));
    BringPagesUpToDate();
    EXPECT_EQ(0, SendDlgItemMessageA(pages.interfacePage, IDC_STYLE_LIST, LB_GETSELCOUNT, 0, 0));
    EXPECT_EQ(0, SendDlgItemMessageA(pages.classPage, IDC_CLASS_STYLE_LIST, LB_GETSELCOUNT, 0, 0));
    // What writes into the target is read-only, its lists and up-downs disabled.
    for (int field : {IDC_WINDOW_TEXT, IDC_WIDTH, IDC_HEIGHT, IDC_POS_X, IDC_POS_Y})
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(pages.interfacePage, field), GWL_STYLE) & ES_READONLY)
            << field;
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(pages.insidePage, IDC_USERDATA), GWL_STYLE) &
                ES_READONLY);
    for (int control : {IDC_STYLE_LIST, IDC_EXSTYLE_LIST, IDC_WIDTH_UPDOWN, IDC_X_UPDOWN})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pages.interfacePage, control))) << control;
}

TEST_F(WindowInfoRefreshTest, AfterAWindowThatIsGoneTheNextWindowsValuesAndEditsComeBack) {
    HWND gone = CreateWindowExA(0, "Static", "gone", WS_POPUP, 0, 0, 50, 50, 0, 0, 0, 0);
    DestroyWindow(gone);
    tracking.target = gone;
    RefreshWindowInfo();
    HWND page = InfoPages().interfacePage;
    ASSERT_EQ("(window is gone)", PageField(page, IDC_WIDTH));
    // Back to a window that is there: its values and its editable fields come back.
    tracking.target = target;
    RefreshWindowInfo();
    EXPECT_EQ(std::to_string(pagesMainRect.right - pagesMainRect.left), PageField(page, IDC_WIDTH));
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(page, IDC_WIDTH), GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_STYLE_LIST)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_WIDTH_UPDOWN)));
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
// out the timeout and sends no probe; later refreshes ask it nothing and place no slot; the box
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
        HWND page = InfoPages().interfacePage;
        EXPECT_EQ("(its thread does not answer)", PageField(page, IDC_WINDOW_TEXT));
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(page, IDC_WINDOW_TEXT), GWL_STYLE) & ES_READONLY);
        EXPECT_EQ((UINT)BST_INDETERMINATE, PageCheck(InfoPages().insidePage, IDC_SUBCLASSED));
        // A change of the field while it shows the reason writes nothing into the window (a late
        // WM_SETTEXT would give it the reason as its text once it answers).
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_WINDOW_TEXT, EN_CHANGE),
                     (LPARAM)GetDlgItem(page, IDC_WINDOW_TEXT));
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
    EXPECT_FALSE(GetWindowLongA(GetDlgItem(InfoPages().interfacePage, IDC_WINDOW_TEXT), GWL_STYLE) &
                 ES_READONLY);
    EXPECT_EQ(1, stuckSeen.probes) << "probed again once it answers";

    PostWhenAnswering(0, 0);
    DestroyWindow(listener);
    PostThreadMessageA(stuckThread, WM_QUIT, 0, 0);
    owner.join();
    CloseHandle(created);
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
    // After the probe nothing answers here: a genuine slot keeps what it holds.
    LONG* slot = (LONG*)VirtualAlloc(0, sizeof(LONG), MEM_COMMIT, PAGE_READWRITE);
    ASSERT_TRUE(slot);
    *slot = 1;
    SendMessageA(own, RegisterWindowMessageA(TVIX_GETWNDPROC_NAME), 0, (LPARAM)slot);
    EXPECT_EQ(1, *slot);
    VirtualFree(slot, 0, MEM_RELEASE);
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
