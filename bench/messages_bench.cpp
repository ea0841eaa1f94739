// Cost of the message log, measured against the fixture's messages scenario in its own process:
// - a sent message on a logged thread, against the same thread with the recorder's hooks set and
//   no log (hooks that do nothing but pass the call on), and against no hook; a thread of the
//   same process that is not logged, against itself before any log (target 1.0x); the logged
//   thread once its log is closed, against itself before (target 1.0x: no hook left);
// - 100 messages each millisecond into one log shown by Tvix for 5 s: lines kept and lost, and
//   how long Tvix's Messages window takes to answer a ping meanwhile;
// - a ring Tvix does not read while the fixture floods it: records kept and the lost count, exact;
// - showing the newest lines of a 200,000-line log against a 100-line log (target <= 1.5x).
#include "messages/MessageLog.h"
#include "messages/MessagesWindow.h"
#include "messages/RecorderHooks.h"
#include "res/resource.h"
#include "tests/fixture/MessagesProtocol.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/MessagesDriver.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <commctrl.h>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

using namespace tvixtest;

namespace {

double SendCostNs(const Fixture& fixture, int thread) {
    return (double)fixture.Command(MessagesSendCost, thread) / 10;
}

// Takes the log's records on a thread of its own while the fixture sends, as Tvix's window does.
struct Drainer {
    MessageLog& log;
    std::atomic<bool> going{true};
    std::thread thread;
    explicit Drainer(MessageLog& l)
        : log(l), thread([this] {
              std::vector<TakenRecord> taken;
              while (going) {
                  taken.clear();
                  log.Take(taken);
                  Sleep(5);
              }
          }) {}
    ~Drainer() {
        going = false;
        thread.join();
    }
};

void HookCosts(Fixture& fixture) {
    HWND main = fixture.Window(MessagesMain);
    DWORD thread = GetWindowThreadProcessId(main, 0);
    double none = SendCostNs(fixture, 0);
    double otherNone = SendCostNs(fixture, 1);
    unsigned int ownHooks = 0;
    HoldRecorder(thread, Bitness::Bits32, &ownHooks);
    double bare = SendCostNs(fixture, 0);
    LetGoOfRecorder(thread, ownHooks);
    double logged, otherLogged;
    unsigned int lost, rejected;
    {
        MessageLog log;
        if (log.Open(main, LogScopeWindow) != LogOpening::Opened) {
            std::printf("the log did not open\n");
            return;
        }
        Drainer drainer(log);
        logged = SendCostNs(fixture, 0);
        otherLogged = SendCostNs(fixture, 1);
        lost = log.Lost();
        rejected = log.Rejected();
    }
    // The log is closed: its hooks are gone only if the thread's sends cost what they did before.
    double closed = SendCostNs(fixture, 0);
    std::printf("sent message, no hook:                 %10.0f ns\n", none);
    std::printf("sent message, recorder's hooks, no log: %9.0f ns\n", bare);
    std::printf(
        "sent message, logged thread:           %10.0f ns  %.2fx the bare hooks (target <= 1.5x), "
        "%.1fx no hook\n",
        logged, logged / bare, logged / none);
    std::printf(
        "thread not logged, beside a logged one: %9.0f ns  %.2fx itself before (target 1.0x)\n",
        otherLogged, otherLogged / otherNone);
    std::printf(
        "the logged thread once its log closed:  %9.0f ns  %.2fx itself before (target 1.0x: no "
        "hook left)\n",
        closed, closed / none);
    std::printf("records lost meanwhile: %u, rejected: %u\n", lost, rejected);
}

void ExactLoss(Fixture& fixture) {
    MessageLog log;
    const unsigned int capacity = 1024;
    if (log.Open(fixture.Window(MessagesMain), LogScopeWindow, capacity) != LogOpening::Opened)
        return;
    LRESULT sent = fixture.Command(MessagesFlood, 1000);
    std::vector<TakenRecord> taken;
    log.Take(taken);
    std::printf("unread ring of %u records, %ld messages sent: %u kept, %u lost (%s)\n", capacity,
                (long)sent, (unsigned)taken.size(), log.Lost(),
                taken.size() + log.Lost() == (size_t)sent && taken.size() == capacity
                    ? "exact"
                    : "NOT exact");
}

HWND OpenInTvix(const Tvix& tvix, HWND window) {
    if (!SpyOn(tvix, window)) return 0;
    ClickSteadily(tvix.Control(IDC_HOOK));
    if (!WaitForText(tvix, IDC_HOOK, "&Hook")) return 0;
    return OpenMessagesFromButton(tvix);
}

void Flood(Fixture& fixture) {
    Tvix tvix;
    if (!tvix.StartEnglish()) return;
    HWND messages = OpenInTvix(tvix, fixture.Window(MessagesMain));
    if (!messages) {
        std::printf("no Messages window\n");
        return;
    }
    ParkCursor();
    ClearLines(messages);
    std::atomic<bool> going{true};
    double worstPingMs = 0;
    std::thread pinger([&] {
        while (going) {
            double start = NowMs();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(messages, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            double took = NowMs() - start;
            if (took > worstPingMs) worstPingMs = took;
            Sleep(10);
        }
    });
    double start = NowMs();
    LRESULT sent = 0;
    for (int second = 0; second < 5; ++second)
        sent += fixture.Command(MessagesFlood, 1000);
    double took = NowMs() - start;
    PumpMessages(500);
    going = false;
    pinger.join();
    std::printf(
        "flood into Tvix's log: %ld messages in %.1f s (%.0f a second; 100 each ms asked)\n",
        (long)sent, took / 1000, sent / (took / 1000));
    std::printf("  Tvix's status: %s\n", MessagesStatus(messages).c_str());
    std::printf("  slowest ping of the Messages window meanwhile: %.1f ms (target <= 100 ms)\n",
                worstPingMs);
    tvix.Close();
}

// One look at the newest lines: scrolled to the last and painted at once, the best of many.
double ShowNewestMs(HWND list) {
    double best = 1e9;
    for (int i = 0; i < 30; ++i) {
        double start = NowMs();
        int count = ListView_GetItemCount(list);
        ListView_EnsureVisible(list, count - 1, FALSE);
        RedrawWindow(list, 0, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        double took = NowMs() - start;
        if (took < best) best = took;
    }
    return best;
}

void Feed(Fixture& fixture, HWND list, int lines) {
    int fed = 0;
    while (fed < lines) {
        int chunk = lines - fed < 10000 ? lines - fed : 10000;
        fed += (int)fixture.Command(MessagesSendMany, chunk);
        // The window takes the records on its timer.
        PumpMessages(100);
    }
    WaitFor([&] { return ListView_GetItemCount(list) >= lines; }, 20000);
}

void NewestLines(Fixture& fixture) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(0);
    wc.lpszClassName = "MessagesBenchOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0,
                                 wc.hInstance, 0);
    double ms[2] = {0, 0};
    int sizes[2] = {100, 200000};
    for (int i = 0; i < 2; ++i) {
        HWND window =
            OpenMessagesWindow(owner, GetModuleHandleA(0), fixture.Window(MessagesMain), 0);
        HWND list = GetDlgItem(window, IDC_MSG_LIST);
        Feed(fixture, list, sizes[i]);
        ms[i] = ShowNewestMs(list);
        std::printf("newest lines of a %d-line log shown in %.2f ms (%d lines)\n", sizes[i], ms[i],
                    ListView_GetItemCount(list));
        DestroyWindow(window);
    }
    std::printf("200,000 lines against 100: %.2fx (target <= 1.5x)\n", ms[1] / ms[0]);
    DestroyWindow(owner);
}

} // namespace

int main() {
    Fixture fixture;
    if (!fixture.Start("messages")) {
        std::printf("the fixture did not start\n");
        return 1;
    }
    HookCosts(fixture);
    ExactLoss(fixture);
    NewestLines(fixture);
    Flood(fixture);
    return 0;
}
