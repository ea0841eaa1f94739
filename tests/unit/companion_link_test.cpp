// The link to the 64-bit companion, against a stand-in companion window on a thread of the test:
// requests carried whole, values taken only from the reply to the request just made, a late reply
// to a request that ran out of time never taken, and a companion that has gone no longer asked.
#include "companion/CompanionLink.h"
#include "tests/unit/WindowThread.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <memory>

using namespace tvixtest;

namespace {

enum class Reply { Right, StaleFirst, OnlyStale, Late, None, ForgedFirst };

std::atomic<Reply> replyMode{Reply::Right};
CompanionRequest lastRequest;
// A late reply waits for the test to let it go, and says when it is on its way.
HANDLE releaseLate = CreateEventA(0, TRUE, FALSE, 0);
HANDLE lateOnItsWay = CreateEventA(0, TRUE, FALSE, 0);
HWND ownerWindow = 0;
CompanionLink* testedLink = nullptr;
// The stand-in's copy of the channel's secret; a forger's differs.
const unsigned char secret[companionSecretSize] = {7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2};

// What the stand-in replies for a serial: every reply is told apart by its values.
CompanionValues ValuesFor(unsigned int serial, unsigned long long window) {
    CompanionValues values = {};
    std::memcpy(values.secret, secret, sizeof values.secret);
    values.serial = serial;
    values.window = window;
    values.userData = 0x1122334400000000ull + serial;
    values.windowProcedure = 0x7ff800000000ull + serial;
    values.extraWord = 0x0102030405060708ull;
    return values;
}

void SendReply(HWND companion, const CompanionValues& values) {
    COPYDATASTRUCT data = {companionValuesData, sizeof values, (void*)&values};
    SendMessageW(ownerWindow, WM_COPYDATA, (WPARAM)companion, (LPARAM)&data);
}

LRESULT StandInRead(HWND companion, const CompanionRequest& request) {
    switch (replyMode.load()) {
    case Reply::Right: SendReply(companion, ValuesFor(request.serial, request.window)); break;
    case Reply::StaleFirst:
        SendReply(companion, ValuesFor(request.serial - 1, request.window));
        SendReply(companion, ValuesFor(request.serial, request.window));
        break;
    case Reply::OnlyStale:
        SendReply(companion, ValuesFor(request.serial - 1, request.window));
        break;
    case Reply::Late:
        WaitForSingleObject(releaseLate, 10000);
        SetEvent(lateOnItsWay);
        SendReply(companion, ValuesFor(request.serial, request.window));
        break;
    case Reply::None: return 0;
    case Reply::ForgedFirst: {
        CompanionValues forged = ValuesFor(request.serial, request.window);
        forged.secret[0] ^= 1;
        forged.userData = 0x4141414142424242ull;
        SendReply(companion, forged);
        SendReply(companion, ValuesFor(request.serial, request.window));
        break;
    }
    }
    return 1;
}

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
    const COPYDATASTRUCT* data = (const COPYDATASTRUCT*)lParam;
    if ((HWND)wParam != ownerWindow || data->dwData != companionRequestData ||
        data->cbData != sizeof(CompanionRequest))
        return 0;
    std::memcpy(&lastRequest, data->lpData, sizeof lastRequest);
    if (!SameSecret(lastRequest.secret, secret)) return 0;
    if (lastRequest.operation == CompanionRead) return StandInRead(window, lastRequest);
    return lastRequest.operation == CompanionCarryResponder ? lastRequest.thread == 1234 : 1;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && testedLink)
        return testedLink->TakeReply((HWND)wParam, (const COPYDATASTRUCT*)lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClasses() {
    // Classes last as long as the process, and registering a name twice fails, so only the first
    // test's SetUp registers them.
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASSW wc = {};
    wc.hInstance = GetModuleHandleW(0);
    wc.lpfnWndProc = StandInProc;
    wc.lpszClassName = L"CompanionStandIn";
    RegisterClassW(&wc);
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = L"CompanionOwner";
    RegisterClassW(&wc);
}

class CompanionLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterClasses();
        replyMode = Reply::Right;
        ownerWindow = CreateWindowExW(0, L"CompanionOwner", L"", WS_POPUP, 0, 0, 0, 0, 0, 0,
                                      GetModuleHandleW(0), 0);
        companion.reset(new WindowThread(false, "CompanionStandIn"));
        link.Connect(ownerWindow, companion->Window(), secret);
        testedLink = &link;
    }
    void TearDown() override {
        testedLink = nullptr;
        companion.reset();
        DestroyWindow(ownerWindow);
    }

    HWND Target() const { return ownerWindow; } // any window: the stand-in reads nothing of it

    CompanionLink link;
    std::unique_ptr<WindowThread> companion;
};

TEST_F(CompanionLinkTest, RequestsCarryWholeValuesAndTheirWindow) {
    EXPECT_TRUE(link.CarryResponder(1234));
    EXPECT_EQ(1234u, lastRequest.thread);
    EXPECT_FALSE(link.CarryResponder(99)) << "the companion's no";

    EXPECT_TRUE(link.WriteUserData(Target(), 0xfedcba9876543210ull));
    EXPECT_EQ((unsigned)CompanionWriteUserData, lastRequest.operation);
    EXPECT_EQ(0xfedcba9876543210ull, lastRequest.value);
    EXPECT_EQ(WideWindowHandle(Target()), lastRequest.window);
    EXPECT_EQ(Target(), WindowFromWideHandle(lastRequest.window));
}

TEST_F(CompanionLinkTest, ValuesComeOnlyFromTheReplyToTheRequestJustMade) {
    struct Case {
        const char* what;
        Reply reply;
        bool read;
    };
    const Case cases[] = {
        {"the reply", Reply::Right, true},
        {"a stale reply before the right one", Reply::StaleFirst, true},
        {"only a stale reply", Reply::OnlyStale, false},
        {"no reply", Reply::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replyMode = c.reply;
        CompanionValues values = {};
        ASSERT_EQ(c.read, link.Read(Target(), &values));
        if (!c.read) continue;
        // The serial ties the values to this request; after a stale reply came first, its values
        // would be one lower here.
        EXPECT_EQ(lastRequest.serial, values.serial);
        EXPECT_EQ(0x1122334400000000ull + lastRequest.serial, values.userData);
        EXPECT_EQ(0x0102030405060708ull, values.extraWord);
    }
}

TEST_F(CompanionLinkTest, ALateReplyIsNeverTakenForALaterRequest) {
    replyMode = Reply::Late;
    CompanionValues values = {};
    EXPECT_FALSE(link.Read(Target(), &values)) << "the bound ran out";
    unsigned int lateSerial = lastRequest.serial;
    // The late reply reaches the owner while the next request waits; it is dropped.
    replyMode = Reply::Right;
    SetEvent(releaseLate);
    // This wait dispatches no messages, so the late reply stays pending until the next read lets
    // the owner's thread receive it.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(lateOnItsWay, 10000));
    ASSERT_TRUE(link.Read(Target(), &values));
    EXPECT_NE(lateSerial, values.serial);
    EXPECT_EQ(0x1122334400000000ull + lastRequest.serial, values.userData);
}

// A reply is the companion's only when it names the companion's window and carries the secret:
// anybody can send the owner WM_COPYDATA with any wParam. A forged one, taken for no request.
TEST_F(CompanionLinkTest, RepliesWithoutTheSecretOrFromAnyOtherWindowAreNotTheCompanions) {
    CompanionValues values = ValuesFor(1, WideWindowHandle(Target()));
    COPYDATASTRUCT data = {companionValuesData, sizeof values, &values};
    EXPECT_FALSE(link.TakeReply(Target(), &data));
    EXPECT_TRUE(link.TakeReply(companion->Window(), &data));
    COPYDATASTRUCT other = {12, sizeof values, &values};
    EXPECT_FALSE(link.TakeReply(companion->Window(), &other));
    COPYDATASTRUCT shorter = {companionValuesData, sizeof values - 1, &values};
    EXPECT_FALSE(link.TakeReply(companion->Window(), &shorter));
    // The companion's window named by its 32 significant bits, as a 64-bit sender's arrives.
    EXPECT_TRUE(link.TakeReply((HWND)(ULONG_PTR)(DWORD)(ULONG_PTR)companion->Window(), &data));

    // A forger's reply, right serial and window but not the secret, sent while a read waits: the
    // read takes the companion's reply, never the forger's.
    replyMode = Reply::ForgedFirst;
    CompanionValues read = {};
    ASSERT_TRUE(link.Read(Target(), &read));
    EXPECT_EQ(0x1122334400000000ull + lastRequest.serial, read.userData);

    // And every request carried the secret: the stand-in drops one without it.
    EXPECT_TRUE(SameSecret(lastRequest.secret, secret));
}

// Requests are made only once the link has the secret; after Quit it is forgotten and nothing is
// sent.
TEST_F(CompanionLinkTest, AfterQuitNothingMoreIsSent) {
    link.Quit();
    EXPECT_FALSE(link.Connected());
    lastRequest = {};
    EXPECT_FALSE(link.WriteUserData(Target(), 1));
    EXPECT_EQ(0u, lastRequest.operation);
}

TEST_F(CompanionLinkTest, ACompanionThatHasGoneIsNoLongerAsked) {
    ASSERT_TRUE(link.Connected());
    companion->End(); // its window goes with its thread
    EXPECT_FALSE(link.CarryResponder(1234));
    EXPECT_FALSE(link.Connected());
    CompanionValues values = {};
    EXPECT_FALSE(link.Read(Target(), &values));
}

} // namespace
