// The seeded walk and its legs; each effect on Tvix is timed from the input that asked for it.
#include "SoakWalk.h"
#include "hook/WindowAtPoint.h"
#include "res/resource.h"
#include "tests/fixture/SoakProtocol.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MessagesDriver.h"
#include "tests/support/OptionsDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tvixtest;

namespace {

constexpr double moveIntervalMs = 8; // 125 Hz, an ordinary mouse's report rate
constexpr double effectWaitMs = 8000;
constexpr double settleWaitMs = 5000;
constexpr double snappedStopsMs = 3 * settleWaitMs;
// A stop this soon after a hang is over may still see the notifications the hung thread posts
// late for where the cursor was.
constexpr double afterHangMs = 1500;
// Longer than the 3 s glide and the 8 s an effect is waited for, together 11 s, so the click that
// unfreezes can be timed to its end while the thread still sleeps.
constexpr DWORD longHangMs = 15000;
constexpr double longHangGlideMs = 3000;

enum EventKind { HangEvent, LongHangEvent, MortalEnds, MortalStarts };

// Rounded up, since the way back to pixels rounds down. Pixel 1 of 1920 becomes 35, and 35 * 1920
// / 65536 is again 1; rounded down it would be 34 and land on pixel 0. The 64-bit product keeps
// large coordinates from overflowing.
LONG Normalised(LONG value, int extent) {
    return (LONG)(((LONGLONG)value * 65536 + extent - 1) / extent);
}

INPUT MouseInput(POINT at, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(at.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Normalised(at.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    return input;
}

void WaitUntil(double ms) {
    while (NowMs() < ms)
        Sleep(1);
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

bool Same(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string Describe(HWND window) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (%s, process %lu)", HandleText(window).c_str(),
                  ClassOf(window).c_str(), ProcessOf(window));
    return text;
}

} // namespace

// The whole schedule of hostile events is drawn here, from a generator of its own, so that the
// walk's draws do not depend on it. The fixtures in the cast must be running already and the
// dialog's pages made, since their threads, places and controls are read here.
SoakWalk::SoakWalk(SoakReport& report, Tvix& tvix, SoakTargets& targets, SoakCast cast,
                   unsigned long long seed, double durationMs)
    : report_(report), tvix_(tvix), targets_(targets), cast_(cast), walk_(seed),
      events_(seed ^ 0x5EEDull), start_(NowMs()), durationMs_(durationMs) {
    // One field from each page, in the order of the tab items; its parent is the page. ShownPage
    // and TabLeg rely on the same index standing for a page and its tab.
    const int firstFields[3] = {IDC_WINDOW_TEXT, IDC_HANDLE, IDC_CLASS_NAME};
    for (int i = 0; i < 3; ++i) {
        pages_[i] = GetParent(tvix_.Control(firstFields[i]));
        tabItems_[i] = TabItemRect(tvix_.Control(IDC_TAB), i);
    }
    if (cast_.hang)
        hangingThread_ = GetWindowThreadProcessId(cast_.hang->fixture->Window(soakfx::HangMain), 0);
    if (cast_.mortal) mortalPlace_ = WindowRect(cast_.mortal->fixture->Window(soakfx::MortalMain));

    // The hostile events: a long hang with a freeze in the middle of the run, the mortal process
    // ending twice, and short hangs between.
    double longHangAt = durationMs_ >= 45000 ? durationMs_ * 0.45 : -1;
    // A run of 60 s has the long hang at 27 s; one under 45 s has none.
    if (longHangAt > 0) schedule_.push_back({longHangAt, LongHangEvent, longHangMs});
    for (double share : {0.3, 0.7}) {
        schedule_.push_back({durationMs_ * share, MortalEnds, 0});
        schedule_.push_back({durationMs_ * share + 3000, MortalStarts, 0});
    }
    for (double at = events_.Between(5000, 10000); at < durationMs_;
         at += events_.Between(8000, 16000)) {
        DWORD ms = (DWORD)events_.Between(1000, 4000);
        // Short hangs keep 2 s away from the long one. With that at 27 s, a hang of 3 s may start
        // before 22 s or after 44 s; others are dropped, though their numbers have been drawn.
        bool clear =
            longHangAt < 0 || at + ms < longHangAt - 2000 || at > longHangAt + longHangMs + 2000;
        if (clear) schedule_.push_back({at, HangEvent, ms});
    }
    // RunDueEvents goes forward through the list and stops at the first event not yet due, so the
    // order by time is needed.
    std::sort(schedule_.begin(), schedule_.end(),
              [](const Event& a, const Event& b) { return a.at < b.at; });
}

double SoakWalk::Elapsed() const {
    return NowMs() - start_;
}

// Takes the same eight numbers in the same order whatever the leg will use, so a leg that gives up
// early does not shift the later ones for a seed. A Unit of 0.5 gives a speed of 1200 pixels a
// second and a dwell of 600 ms.
SoakWalk::Draws SoakWalk::Draw() {
    Draws d;
    d.kind = walk_.Below(100);
    d.target = walk_.Below(1000);
    d.window = walk_.Below(1000);
    d.extra = walk_.Below(1000);
    d.x = walk_.Unit();
    d.y = walk_.Unit();
    d.speed = 400 + walk_.Unit() * 1600;
    d.dwell = 150 + walk_.Unit() * 900;
    return d;
}

// ---- Input ------------------------------------------------------------------------------------

POINT SoakWalk::Cursor() const {
    POINT at = {};
    GetCursorPos(&at);
    return at;
}

// While a low-level mouse hook is set (Tvix sets one on 64-bit Windows), Wine leaves the X pointer
// where it was for a SendInput move, and the next crossing event puts the cursor back there: each
// frame Tvix then draws under the pointer sends it back again, and a stop never holds. SetCursorPos
// moves the X pointer too; the SendInput move after it is the input the hook reports.
void SoakWalk::PutPointerOn(POINT at) {
    if (!onWow64_ || Same(Cursor(), at)) return;
    SetCursorPos(at.x, at.y);
}

void SoakWalk::MoveTo(POINT at) {
    PutPointerOn(at);
    INPUT input = MouseInput(at, 0);
    SendInput(1, &input, sizeof input);
}

void SoakWalk::Glide(POINT to, double pixelsPerSecond) {
    POINT from = Cursor();
    double dx = to.x - from.x, dy = to.y - from.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    // 1000 pixels at 2000 a second are 16 to a step, so 62.5 steps, rounded up to 63, about half a
    // second. At least one step is made, so a glide of no length still sends a move.
    int steps = std::max(1, (int)std::ceil(distance / (pixelsPerSecond * moveIntervalMs / 1000)));
    double begin = NowMs();
    for (int i = 1; i <= steps; ++i) {
        double t = (double)i / steps;
        // Each step is due at a time counted from the beginning, so one late wake does not slow
        // the whole glide. The last step has t = 1 and lands exactly on the goal.
        WaitUntil(begin + i * moveIntervalMs);
        MoveTo(POINT{from.x + (LONG)std::lround(dx * t), from.y + (LONG)std::lround(dy * t)});
    }
}

void SoakWalk::Click(POINT at) {
    PutPointerOn(at);
    INPUT inputs[2] = {MouseInput(at, MOUSEEVENTF_LEFTDOWN), MouseInput(at, MOUSEEVENTF_LEFTUP)};
    SendInput(2, inputs, sizeof(INPUT));
}

void SoakWalk::PressHotKey() {
    PressKeys({VK_CONTROL, VK_SHIFT, (WORD)LOBYTE(soakHotKey)});
}

void SoakWalk::Wheel(int notches) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = (DWORD)(notches * WHEEL_DELTA);
    SendInput(1, &input, sizeof input);
}

// ---- Reading Tvix -----------------------------------------------------------------------------

bool SoakWalk::Spying() const {
    // The walk keeps no flag of its own for this state; it reads the button's caption, which is
    // Unhook while Tvix spies.
    return WindowText(tvix_.Control(IDC_HOOK)) == "&Unhook";
}

std::string SoakWalk::ShownHandle() const {
    return WindowText(tvix_.Control(IDC_HANDLE));
}

int SoakWalk::ShownPage() const {
    for (int i = 0; i < 3; ++i)
        if (IsWindowVisible(pages_[i])) return i;
    return -1;
}

bool SoakWalk::OverTvix(POINT at) const {
    return ProcessOf(WindowFromPoint(at)) == tvix_.Id();
}

std::string SoakWalk::DescribeStop(POINT at) const {
    char text[64];
    std::snprintf(text, sizeof text, "at %ld,%ld ", at.x, at.y);
    return text + std::string("under the cursor ") + Describe(FindWindowAtPoint(at)) + ", shown " +
           ShownHandle() + " (class " + WindowText(tvix_.Control(IDC_CLASS_NAME)) + ")";
}

POINT SoakWalk::InsideControl(int id, const Draws& d) const {
    RECT r = WindowRect(tvix_.Control(id));
    return POINT{r.left + (LONG)((r.right - r.left) * (0.3 + 0.4 * d.x)),
                 r.top + (LONG)((r.bottom - r.top) * (0.3 + 0.4 * d.y))};
}

// ---- Timing -----------------------------------------------------------------------------------

void SoakWalk::Settle(POINT at, double since, double dwellMs) {
    double dwellEnd = since + dwellMs;
    HWND under = FindWindowAtPoint(at);
    DWORD process = ProcessOf(under);
    std::string kind = "steady";
    if (!Spying() || (process == tvix_.Id() && !spyOnSelf_)) {
        kind.clear();
    } else if (NowMs() < hungUntil_ && GetWindowThreadProcessId(under, 0) == hangingThread_) {
        kind = "over a target that hangs";
    } else if (NowMs() >= hungUntil_ && NowMs() < hungUntil_ + afterHangMs) {
        kind = "just after a hang";
    } else if (cast_.churner && process == cast_.churner->processId) {
        RECT churner = WindowRect(cast_.churner->fixture->Window(soakfx::ChurnMain));
        if (at.x >= (churner.left + churner.right) / 2) kind = "over the churning half";
    }
    if (!kind.empty()) {
        double deadline = since + settleWaitMs;
        // However often the cursor is put back, a stop ends: one that never holds is lost.
        const double lastChance = since + snappedStopsMs;
        for (;;) {
            if (!Same(Cursor(), at)) {
                // Wine put the cursor back where its X pointer was: the stop starts again.
                MoveTo(at);
                since = NowMs();
                deadline = std::min(since + settleWaitMs, lastChance);
                ++snaps_;
            }
            if (ShownHandle() == HexText((DWORD)(DWORD_PTR)FindWindowAtPoint(at))) {
                report_.AddSettle(kind, NowMs() - since);
                if (NowMs() - since > SoakReport::settleLimitMs) report_.Trace(DescribeStop(at));
                break;
            }
            if (NowMs() > deadline) {
                report_.AddLostSettle(kind);
                report_.AddNote("a stop that never showed its window: " + DescribeStop(at));
                break;
            }
            Sleep(3);
        }
    }
    WaitUntil(dwellEnd);
}

// Polls until done is true, asking it before looking at the clock, so an effect present at the
// last look counts as a click and not as lost. A false result tells the leg that the state it
// asked for did not come in time.
bool SoakWalk::TimeEffect(const std::string& kind, double since,
                          const std::function<bool()>& done) {
    for (;;) {
        if (done()) {
            report_.AddClick(kind, NowMs() - since);
            return true;
        }
        if (NowMs() - since > effectWaitMs) {
            report_.AddLostClick(kind);
            return false;
        }
        Sleep(2);
    }
}

bool SoakWalk::ClickAndTime(const std::string& kind, POINT at, const std::function<bool()>& done) {
    Glide(at, 900);
    report_.Trace("click for " + kind + " at " + DescribeStop(at));
    // A user's short pause on the button; the cursor must be on it when the button goes down.
    double rest = NowMs() + 80;
    while (NowMs() < rest) {
        if (!Same(Cursor(), at)) MoveTo(at);
        Sleep(10);
    }
    Click(at);
    return TimeEffect(kind, NowMs(), done);
}

// Compares with the state before the input, so the same call freezes or resumes; the caller must
// know which of the two it is asking for.
bool SoakWalk::FlipSpying(const std::string& kind, bool withHotKey, const Draws& d) {
    bool before = Spying();
    auto flipped = [&] { return Spying() != before; };
    if (!withHotKey) return ClickAndTime(kind, InsideControl(IDC_HOOK, d), flipped);
    PressHotKey();
    return TimeEffect(kind, NowMs(), flipped);
}

// ---- Legs -------------------------------------------------------------------------------------

POINT SoakWalk::PointOver(HWND window, const Draws& d) const {
    RECT r = WindowRect(window);
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    POINT p = {r.left + (LONG)((r.right - r.left) * (0.05 + 0.9 * d.x)),
               r.top + (LONG)((r.bottom - r.top) * (0.05 + 0.9 * d.y))};
    // A window may reach over the screen's edge, where the cursor cannot go. Settle would find the
    // cursor elsewhere at each look and start over.
    p.x = std::min(std::max(p.x, screen.left), screen.right);
    p.y = std::min(std::max(p.y, screen.top), screen.bottom);
    return p;
}

// First one window is picked in each target, then one of those, so a target with many windows has
// the same chance as one with a single window. Ended processes are left out.
HWND SoakWalk::PickWindow(const Draws& d) const {
    std::vector<HWND> choices;
    for (const auto& target : targets_)
        if (HWND window = target->Alive() ? target->SomeWindow(d.window) : 0)
            choices.push_back(window);
    return choices.empty() ? 0 : choices[d.target % choices.size()];
}

void SoakWalk::GlideLeg(const Draws& d) {
    HWND window = PickWindow(d);
    if (!window) return;
    POINT to = PointOver(window, d);
    Glide(to, d.speed);
    Settle(to, NowMs(), d.dwell);
}

void SoakWalk::OverTvixLeg(const Draws& d) {
    RECT r = WindowRect(tvix_.Dialog());
    POINT to = {r.left + (LONG)((r.right - r.left) * (0.05 + 0.9 * d.x)),
                r.top + (LONG)((r.bottom - r.top) * (0.05 + 0.9 * d.y))};
    Glide(to, d.speed);
    Settle(to, NowMs(), d.dwell);
}

void SoakWalk::WheelLeg(const Draws& d) {
    GlideLeg(d);
    int notches = 1 + d.extra % 3;
    for (int i = 0; i < notches; ++i) {
        Wheel(d.extra % 2 ? 1 : -1);
        Sleep(100);
    }
}

void SoakWalk::FreezeLeg(const Draws& d, bool withHotKey) {
    const char* kind = withHotKey ? "hot key" : "Hook";
    // A second flip after a lost one could freeze Tvix instead of resuming it, so the leg stops
    // here.
    if (!FlipSpying(kind, withHotKey, d)) return;
    // A glide while frozen: the pages follow only the frozen target's own process.
    HWND window = PickWindow(d);
    if (window) {
        POINT to = PointOver(window, d);
        Glide(to, d.speed);
        WaitUntil(NowMs() + d.dwell);
    }
    FlipSpying(kind, withHotKey, d);
}

// A message log opened on the churner, the hanging or the dying fixture while frozen on it, fed
// by a glide over it, and closed again.
void SoakWalk::MessagesLeg(const Draws& d) {
    SoakTarget* const cast[] = {cast_.churner, cast_.hang, cast_.mortal};
    SoakTarget* target = cast[d.extra % 3];
    HWND window = target && target->Alive() ? target->SomeWindow(d.window) : 0;
    if (!window || !Spying()) return;
    POINT over = PointOver(window, d);
    Glide(over, d.speed);
    Settle(over, NowMs(), d.dwell);
    if (!FlipSpying("Hook", false, d)) return;
    size_t before = tvixtest::MessagesWindows(tvix_.Id()).size();
    Click(InsideControl(IDC_SHOW_MESSAGES, d));
    bool opened = WaitFor(
        [&] { return tvixtest::MessagesWindows(tvix_.Id()).size() > before; }, 3000);
    report_.Trace(std::string("messages window ") + (opened ? "opened on " : "not opened on ") +
                  target->name);
    Glide(PointOver(window, d), d.speed);
    WaitUntil(NowMs() + d.dwell);
    for (HWND messages : tvixtest::MessagesWindows(tvix_.Id()))
        PostMessageW(messages, WM_SYSCOMMAND, SC_CLOSE, 0);
    WaitFor([&] { return tvixtest::MessagesWindows(tvix_.Id()).empty(); }, 3000);
    FlipSpying("Hook", false, d);
}

void SoakWalk::TabLeg(const Draws& d) {
    int shown = ShownPage();
    if (shown < 0) return;
    // One or two pages on, so never the page already shown: from page 2 with an odd extra, (2 + 1
    // + 1) % 3 is page 1.
    int next = (shown + 1 + d.extra % 2) % 3;
    POINT at = Centre(tabItems_[next]);
    at.x += (LONG)((d.x - 0.5) * (tabItems_[next].right - tabItems_[next].left) * 0.5);
    ClickAndTime("tab", at, [&] { return IsWindowVisible(pages_[next]) != FALSE; });
}

void SoakWalk::OptionsLeg(const Draws& d) {
    // Drawn first, so that the walk goes on the same whatever the dialog does.
    Draws inner[2] = {Draw(), Draw()};
    HWND options = 0;
    bool opened = ClickAndTime("Options opens", InsideControl(IDC_OPTIONS, d), [&] {
        options = FindOptionsDialog(tvix_.Id());
        return options != 0;
    });
    if (!opened) return;
    // The main dialog goes on spying while Options is open.
    for (int i = 0; i <= d.extra % 2; ++i)
        GlideLeg(inner[i]);
    auto gone = [&] { return !IsWindow(options) || !IsWindowVisible(options); };
    if (d.extra % 10 < 3) {
        HWND box = GetDlgItem(options, IDC_OPT_SPY_SELF);
        bool before = IsChecked(options, IDC_OPT_SPY_SELF);
        ClickAndTime("Options check box", Centre(WindowRect(box)),
                     [&] { return IsChecked(options, IDC_OPT_SPY_SELF) != before; });
        // Read before OK is clicked, as the dialog cannot be asked afterwards. spyOnSelf_ takes
        // the value only if OK closed the dialog, so Settle keeps to the setting in force.
        bool checked = IsChecked(options, IDC_OPT_SPY_SELF);
        if (ClickAndTime("Options OK closes", Centre(WindowRect(GetDlgItem(options, IDC_OPT_OK))),
                         gone))
            spyOnSelf_ = checked;
    } else {
        ClickAndTime("Options Cancel closes",
                     Centre(WindowRect(GetDlgItem(options, IDC_OPT_CANCEL))), gone);
    }
    if (!gone()) {
        // Posted and not sent, so the walk does not block on the dialog. One left open could stand
        // in the way of later legs.
        PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
        WaitFor(gone, 3000);
    }
}

// The Windows window opened with its button: the walk goes on while it is open (its selection
// following the target) and then closes it as Esc does.
void SoakWalk::TreeLeg(const Draws& d) {
    Draws inner[2] = {Draw(), Draw()};
    HWND tree = 0;
    bool opened = ClickAndTime("Windows opens", InsideControl(IDC_SHOW_TREE, d), [&] {
        tree = FindProcessDialog(tvix_.Id(), IDC_TREE_VIEW);
        return tree != 0;
    });
    if (!opened) return;
    for (int i = 0; i <= d.extra % 2; ++i)
        GlideLeg(inner[i]);
    PostMessageA(tree, WM_COMMAND, IDCANCEL, 0);
    WaitFor([&] { return !IsWindow(tree); }, 3000);
}

// Presses one panel button for a fixture's window and takes the effect back where it can be. The
// window must be picked with the cursor, shown, and then frozen before the button is pressed; a
// step that fails ends the leg.
void SoakWalk::PanelLeg(const Draws& d) {
    if (!cast_.windows || !cast_.windows->Alive()) return;
    Fixture& fixture = *cast_.windows->fixture;
    struct Press {
        int role;
        const char* name;
        int first, second; // the buttons, the second 0 for one press
    };
    const Press presses[] = {
        {soakfx::PanelToggles, "Topmost", IDC_TOPMOST, IDC_TOPMOST},
        {soakfx::PanelToggles, "Enable", IDC_ENABLE, IDC_ENABLE},
        {soakfx::PanelToggles, "Visible", IDC_VISIBLE, IDC_VISIBLE},
        {soakfx::PanelSizes, "Minimize", IDC_MINIMIZE, IDC_RESTORE},
        {soakfx::PanelSizes, "Maximize", IDC_MAXIMIZE, IDC_RESTORE},
        {soakfx::PanelClosable, "Close", IDC_CLOSE, 0},
        {soakfx::PanelClosable, "Close (menu)", IDC_CLOSE_MENU, 0},
    };
    const Press& press = presses[d.extra % (sizeof presses / sizeof presses[0])];
    HWND window = fixture.Window(press.role);
    // A window left minimized or maximized would make the test for that effect true before the
    // press.
    if (!IsWindow(window) || !IsWindowVisible(window) || IsIconic(window) || IsZoomed(window))
        return;
    if (!Spying() && !FlipSpying("hot key", true, d)) return;

    // A point of the window itself, on top there.
    POINT at = PointOver(window, d);
    if (FindWindowAtPoint(at) != window) at = Centre(WindowRect(window));
    if (FindWindowAtPoint(at) != window) return;
    Glide(at, d.speed);
    Settle(at, NowMs(), 100);
    std::string handle = HexText((DWORD)(DWORD_PTR)window);
    if (!WaitFor([&] { return ShownHandle() == handle; }, 2000)) return;
    if (!FlipSpying("hot key", true, d)) return;
    // Only ever on the project's own window: frozen on exactly it, or no press at all.
    if (Spying() || ShownHandle() != handle) {
        // Frozen on some other window: resume, so that the next leg finds Tvix spying.
        if (!Spying()) FlipSpying("hot key", true, d);
        return;
    }

    // Notes the window's state at the moment of the call, so it must be called just before its
    // press. The undoing press calls it after the first has worked, and so waits for the change
    // back.
    auto effectOf = [&](int id) -> std::function<bool()> {
        bool topmost = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        bool enabled = IsWindowEnabled(window) != FALSE;
        bool visible = IsWindowVisible(window) != FALSE;
        switch (id) {
        case IDC_TOPMOST:
            return [=] {
                return ((GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) != topmost;
            };
        case IDC_ENABLE: return [=] { return (IsWindowEnabled(window) != FALSE) != enabled; };
        case IDC_VISIBLE: return [=] { return (IsWindowVisible(window) != FALSE) != visible; };
        case IDC_MINIMIZE: return [=] { return IsIconic(window) != FALSE; };
        case IDC_MAXIMIZE: return [=] { return IsZoomed(window) != FALSE; };
        case IDC_RESTORE: return [=] { return !IsIconic(window) && !IsZoomed(window); };
        default: return [=] { return !IsWindow(window); };
        }
    };
    std::string kind = std::string("panel ") + press.name;
    // The second press is made only once the first has taken effect, or it would itself be the one
    // to change the window.
    if (ClickAndTime(kind, InsideControl(press.first, d), effectOf(press.first)) && press.second)
        ClickAndTime(kind + " undone", InsideControl(press.second, d), effectOf(press.second));
    FlipSpying("hot key", true, d);
    if (press.role == soakfx::PanelClosable) {
        // The fixture puts a new window in its place.
        WaitFor([&] { return IsWindow(fixture.Window(soakfx::PanelClosable)) != FALSE; }, 3000);
        std::replace(cast_.windows->windows.begin(), cast_.windows->windows.end(), window,
                     fixture.Window(soakfx::PanelClosable));
    }
}

// ---- Hostile events ---------------------------------------------------------------------------

void SoakWalk::HangFor(DWORD ms) {
    if (!cast_.hang || !cast_.hang->Alive()) return;
    report_.Trace("the hanging thread sleeps " + std::to_string(ms) + " ms");
    cast_.hang->fixture->Hang(ms);
    // A short hang asked for during a longer one must not bring the noted end forward.
    hungUntil_ = std::max(hungUntil_, NowMs() + ms);
}

// Tvix is first settled and frozen on the window, then the window's thread is put to sleep, then
// the cursor moves over that thread's other window, and last Tvix is unfrozen while the sleep goes
// on.
void SoakWalk::LongHangThenUnfreeze(const Draws& d) {
    if (!cast_.hang || !cast_.hang->Alive()) return;
    Fixture& fixture = *cast_.hang->fixture;
    HWND main = fixture.Window(soakfx::HangMain), other = fixture.Window(soakfx::HangOther);
    if (!Spying() && !FlipSpying("hot key", true, d)) return;
    POINT at = PointOver(main, d);
    Glide(at, d.speed);
    Settle(at, NowMs(), 200);
    if (!FlipSpying("hot key", true, d)) return;
    HangFor(longHangMs);
    // Frozen on a window whose thread sleeps, the cursor glides over another window of it.
    RECT r = WindowRect(other);
    POINT left = {r.left + (r.right - r.left) / 4, (r.top + r.bottom) / 2};
    POINT right = {r.right - (r.right - r.left) / 4, (r.top + r.bottom) / 2};
    double end = NowMs() + longHangGlideMs;
    for (bool toRight = true; NowMs() < end; toRight = !toRight)
        Glide(toRight ? right : left, 600);
    FlipSpying("Hook, unfreezing while its target hangs", false, d);
}

void SoakWalk::EndTheMortal() {
    SoakTarget* mortal = cast_.mortal;
    if (!mortal || !mortal->Alive()) return;
    // It ends while Tvix is busy with it: the cursor has just come onto it.
    HWND window = mortal->fixture->Window(soakfx::MortalEdit);
    Glide(Centre(WindowRect(window)), 900);
    mortal->meantToDie = true;
    report_.Trace("the mortal process ends");
    mortal->fixture->Command(soakfx::ExitNow);
    WaitForSingleObject(mortal->process.get(), 5000);
}

// The ended target stays in the list, and cast_.mortal moves on to the new one. If the start
// fails, it still points to the ended one, and EndTheMortal then does nothing.
void SoakWalk::StartAnotherMortal() {
    static int count = 1;
    std::string name = "fixture: process that ends " + std::to_string(++count);
    SoakTarget* mortal = StartFixture(targets_, "soak_mortal", name.c_str());
    if (!mortal) return;
    // Tvix is already running, so the record is taken as soon as the process is up; allocations
    // made after this count as gained.
    RecordSlotsBefore(*mortal);
    const RECT& r = mortalPlace_;
    SetWindowPos(mortal->fixture->Window(soakfx::MortalMain), 0, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    cast_.mortal = mortal;
}

void SoakWalk::RunDueEvents() {
    // Called between legs, so an event may come late by the length of a leg; those that have come
    // due are then run in order.
    while (nextEvent_ < schedule_.size() && schedule_[nextEvent_].at <= Elapsed()) {
        const Event& event = schedule_[nextEvent_++];
        switch (event.kind) {
        case HangEvent: HangFor(event.ms); break;
        case LongHangEvent: {
            // Filled from the events' generator and not by Draw, which would shift the walk.
            Draws d;
            d.kind = d.target = d.window = d.extra = 0;
            d.x = events_.Unit();
            d.y = events_.Unit();
            d.speed = 900;
            d.dwell = 300;
            LongHangThenUnfreeze(d);
            break;
        }
        case MortalEnds: EndTheMortal(); break;
        case MortalStarts: StartAnotherMortal(); break;
        }
    }
}

void SoakWalk::WarmUp() {
    SoakRandom warm(walk_.Next());
    auto draws = [&] {
        Draws d;
        d.kind = 0;
        d.target = warm.Below(1000);
        d.window = warm.Below(1000);
        d.extra = 3; // a Cancel in Options, three wheel notches, the next tab but one
        d.x = warm.Unit();
        d.y = warm.Unit();
        d.speed = 1500;
        d.dwell = 150;
        return d;
    };
    // Every window once: the threads they belong to then carry the probe's responder, whose
    // handles Tvix keeps while they live.
    for (const auto& target : targets_)
        for (HWND window : target->windows)
            if (IsWindowVisible(window)) {
                POINT to = PointOver(window, draws());
                Glide(to, 1500);
                Settle(to, NowMs(), 150);
            }
    WheelLeg(draws());
    TabLeg(draws());
    TabLeg(draws());
    OverTvixLeg(draws());
    FreezeLeg(draws(), false);
    FreezeLeg(draws(), true);
    OptionsLeg(draws());
    TreeLeg(draws());
    MessagesLeg(draws());
    for (const auto& target : targets_)
        target->LookForHookModule();
}

void SoakWalk::Run() {
    size_t lookAt = 0;
    while (Elapsed() < durationMs_) {
        RunDueEvents();
        Draws d = Draw();
        report_.Trace("leg " + std::to_string(d.kind) + (Spying() ? "" : " (frozen)"));
        if (d.kind < 48)
            GlideLeg(d);
        else if (d.kind < 58)
            OverTvixLeg(d);
        else if (d.kind < 64)
            WheelLeg(d);
        else if (d.kind < 70)
            FreezeLeg(d, false);
        else if (d.kind < 75)
            FreezeLeg(d, true);
        else if (d.kind < 85)
            TabLeg(d);
        else if (d.kind < 88)
            OptionsLeg(d);
        else if (d.kind < 90)
            TreeLeg(d);
        else if (d.kind < 94)
            MessagesLeg(d);
        else
            PanelLeg(d);
        // The hook library's module in each target, for the probe windows' check at the end.
        if (!targets_.empty()) targets_[lookAt++ % targets_.size()]->LookForHookModule();
    }
    if (HWND options = FindOptionsDialog(tvix_.Id())) {
        PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
        WaitFor([&] { return !IsWindow(options); }, 3000);
    }
    if (HWND tree = FindProcessDialog(tvix_.Id(), IDC_TREE_VIEW)) {
        PostMessageA(tree, WM_COMMAND, IDCANCEL, 0);
        WaitFor([&] { return !IsWindow(tree); }, 3000);
    }
    if (!Spying()) FlipSpying("hot key", true, Draw());
    for (const auto& target : targets_)
        target->LookForHookModule();
    // Every process started during the run ends with it, so that what Tvix holds for their
    // threads must be gone by the end reading.
    if (cast_.mortal && cast_.mortal->Alive()) {
        cast_.mortal->meantToDie = true;
        cast_.mortal->fixture->Command(soakfx::ExitNow);
        WaitForSingleObject(cast_.mortal->process.get(), 5000);
    }
    report_.AddNote("cursor put back by Wine at a stop: " + std::to_string(snaps_) + " times");
}
