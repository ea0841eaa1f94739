// The monitor thread: every second a ping, a posted-queue probe and a reading of Tvix.
#include "SoakMonitor.h"
#include "tests/support/Waiting.h"

using tvixtest::NowMs;

namespace {

constexpr DWORD pingWaitMs = 5000;
// Unlike the ping, the posted message has no time-out of its own, so Once polls against this
// limit.
constexpr double postedWaitMs = 10000;

} // namespace

SoakMonitor::SoakMonitor(SoakReport& report, HWND dialog, HWND limitField, HANDLE tvix,
                         DWORD tvixId)
    : report_(report), dialog_(dialog), limitField_(limitField), tvix_(tvix), tvixId_(tvixId) {}

SoakMonitor::~SoakMonitor() {
    Stop();
}

void SoakMonitor::Start() {
    thread_ = CreateThread(0, 0, Run, this, 0, 0);
}

// Safe to repeat: main calls it and the destructor calls it again, when thread_ is already 0. The
// flag must be set before the wait, which has no time limit.
void SoakMonitor::Stop() {
    if (!thread_) return;
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = 0;
}

DWORD WINAPI SoakMonitor::Run(LPVOID self) {
    SoakMonitor* monitor = static_cast<SoakMonitor*>(self);
    // The schedule moves in fixed steps of 1000 ms, so a slow look does not shift later ones.
    // After a look of 3500 ms the overdue ones run back to back until the schedule is caught up.
    double next = NowMs() + 1000;
    while (!monitor->stop_) {
        double wait = next - NowMs();
        if (wait > 0) {
            Sleep((DWORD)wait);
            continue;
        }
        next += 1000;
        monitor->Once();
        if (monitor->tvixEnded_) break;
    }
    return 0;
}

void SoakMonitor::Once() {
    // A zero wait that times out means the process still runs; any other result counts as its end.
    if (WaitForSingleObject(tvix_, 0) != WAIT_TIMEOUT) {
        tvixEnded_ = true;
        return;
    }
    DWORD_PTR answer = 0;
    double start = NowMs();
    bool answered =
        SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, pingWaitMs, &answer) != 0;
    // An unanswered ping is entered as the full 5000 ms, so it shows up among the misses.
    report_.AddPing(answered ? NowMs() - start : pingWaitMs);

    // Sent messages are taken before posted ones, so the polls below wait for nothing queued.
    WPARAM limit = nextLimit_;
    // The value alternates between rounds, so reading it back proves that this round's message was
    // handled and not the previous one.
    nextLimit_ = limit == 20001 ? 20002 : 20001;
    start = NowMs();
    if (PostMessageA(limitField_, EM_SETLIMITTEXT, limit, 0)) {
        double waited = 0;
        for (;;) {
            DWORD_PTR shown = 0;
            waited = NowMs() - start;
            if (SendMessageTimeoutA(limitField_, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, 1000,
                                    &shown) &&
                shown == limit)
                break;
            // Giving up still records the time waited so far. Checking stop_ keeps Stop from
            // waiting out the whole limit.
            if (waited > postedWaitMs || stop_) break;
            Sleep(1);
        }
        report_.AddPosted(NowMs() - start);
    }
    report_.TakeTvix(ReadProcess(tvix_, tvixId_));
}
