// The seeded walk: the real cursor at mouse speed over the targets and Tvix, with clicks on Tvix,
// the hot key, tabs, Options, the Windows window, the panel on the project's own windows, wheel
// turns and hostile events, each timed from outside.
#pragma once

#include "SoakRandom.h"
#include "SoakReport.h"
#include "SoakTargets.h"
#include "tests/support/TvixDriver.h"
#include "win32/Bitness.h"
#include <commctrl.h>
#include <functional>

// The hot key Tvix is started with: Ctrl+Shift+F8.
constexpr DWORD soakHotKey = MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT);

struct SoakCast {
    SoakTarget* churner = nullptr;
    SoakTarget* hang = nullptr;
    SoakTarget* mortal = nullptr;
    SoakTarget* windows = nullptr; // the local class, the Unicode window and the panel's targets
};

class SoakWalk {
  public:
    SoakWalk(SoakReport& report, tvixtest::Tvix& tvix, SoakTargets& targets, SoakCast cast,
             unsigned long long seed, double durationMs);
    // Takes each action once, so that what Wine makes lazily for Tvix is made before Tvix's
    // readings begin.
    void WarmUp();
    // Walks until the time is up, then leaves Tvix spying with no dialog of its open.
    void Run();
    // When the last hang the walk caused is over.
    double HungUntil() const { return hungUntil_; }

  private:
    // One leg's draws, all taken whatever the leg turns out to do, so that a seed always gives
    // the same sequence of legs.
    struct Draws {
        int kind, target, window, extra;
        double x, y, speed, dwell;
    };

    // Input.
    void PutPointerOn(POINT at);
    void MoveTo(POINT at);
    void Glide(POINT to, double pixelsPerSecond);
    void Click(POINT at);
    void PressHotKey();
    void Wheel(int notches);
    POINT Cursor() const;

    // Reading Tvix.
    bool Spying() const;
    std::string ShownHandle() const;
    int ShownPage() const;
    bool OverTvix(POINT at) const;
    POINT InsideControl(int id, const Draws& d) const;
    // Where a stop was, what lies under the cursor there and what the pages show.
    std::string DescribeStop(POINT at) const;

    // Timing.
    void Settle(POINT at, double since, double dwellMs);
    bool TimeEffect(const std::string& kind, double since, const std::function<bool()>& done);
    bool ClickAndTime(const std::string& kind, POINT at, const std::function<bool()>& done);
    bool FlipSpying(const std::string& kind, bool withHotKey, const Draws& d);

    // Legs.
    POINT PointOver(HWND window, const Draws& d) const;
    HWND PickWindow(const Draws& d) const;
    void GlideLeg(const Draws& d);
    void OverTvixLeg(const Draws& d);
    void WheelLeg(const Draws& d);
    void FreezeLeg(const Draws& d, bool withHotKey);
    void TabLeg(const Draws& d);
    void OptionsLeg(const Draws& d);
    void TreeLeg(const Draws& d);
    void PanelLeg(const Draws& d);
    void MessagesLeg(const Draws& d);

    // Hostile events on their own schedule.
    void RunDueEvents();
    void HangFor(DWORD ms);
    void LongHangThenUnfreeze(const Draws& d);
    void EndTheMortal();
    void StartAnotherMortal();

    Draws Draw();
    double Elapsed() const;

    SoakReport& report_;
    tvixtest::Tvix& tvix_;
    SoakTargets& targets_;
    SoakCast cast_;
    SoakRandom walk_, events_;
    double start_, durationMs_;
    double hungUntil_ = 0;
    bool spyOnSelf_ = false;
    HWND pages_[3] = {};
    RECT tabItems_[3] = {};
    RECT mortalPlace_ = {};
    DWORD hangingThread_ = 0; // the thread the hangs stop (asking the fixture then would wait)

    struct Event {
        double at;
        int kind; // hang, long hang, mortal ends, mortal starts
        DWORD ms;
    };
    std::vector<Event> schedule_;
    size_t nextEvent_ = 0;
    int snaps_ = 0;
    const bool onWow64_ = RunsOn64BitWindows();
};
