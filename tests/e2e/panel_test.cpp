// The control panel as a user meets it: the one-shot buttons, the latched buttons and the Panel
// button, clicked and keyed on Tvix's own dialog, acting on windows of the fixture process; and
// the panel's shown or hidden state as the settings key stores it.
#include "res/resource.h"
#include "tests/fixture/PanelProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <commctrl.h>
#include <gtest/gtest.h>

using namespace tvixtest;

namespace {

constexpr int panelHeight = 62;

// Draws the button pushed in or not from outside, so that a later step that sets the look shows.
void ForceLook(HWND button, bool pushed) {
    SendBounded(button, BM_SETSTATE, pushed, 0, 1000);
}

bool IsTopmost(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool IsEnabled(HWND window) {
    return IsWindowEnabled(window) != 0;
}

bool IsVisible(HWND window) {
    return IsWindowVisible(window) != 0;
}

// A point on the dialog itself, in the gap left of the button.
POINT BesideButton(HWND button) {
    RECT r = WindowRect(button);
    return POINT{r.left - 6, (r.top + r.bottom) / 2};
}

struct Looks {
    bool topmost, enable, visible;
    bool operator==(const Looks& o) const {
        return topmost == o.topmost && enable == o.enable && visible == o.visible;
    }
};

enum ShowState { Normal, Minimized, Maximized };

ShowState ShowStateOf(HWND window) {
    if (IsIconic(window)) return Minimized;
    if (IsZoomed(window)) return Maximized;
    return Normal;
}

// One latched button, the target's state that it shows and sets, and the fixture's command
// with which the window sets that state itself.
struct Latch {
    const char* name;
    int button;
    bool (*state)(HWND);
    int setCommand;
};

const Latch latches[] = {
    {"Topmost", IDC_TOPMOST, IsTopmost, panelfx::SetTopmost},
    {"Enable", IDC_ENABLE, IsEnabled, panelfx::SetEnabled},
    {"Visible", IDC_VISIBLE, IsVisible, panelfx::SetVisible},
};

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both starts park the cursor in the desktop's corner: no fixture window is under it,
        // and none becomes the target before a test aims at one.
        ASSERT_TRUE(targets.Start("panel_targets"));
        ASSERT_TRUE(Start());
    }

    virtual bool Start() { return tvix.StartEnglish(); }

    HWND Window(int role) const { return targets.Window(role); }
    HWND Button(int id) const { return tvix.Control(id); }

    // While spying: the cursor rests on the window until the pages show it.
    void Aim(int role, const char* caption) {
        MoveCursorTo(Window(role));
        ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_WINDOW_TEXT) == caption; })) << caption;
    }

    Looks LooksNow() const {
        return Looks{IsPushed(Button(IDC_TOPMOST)), IsPushed(Button(IDC_ENABLE)),
                     IsPushed(Button(IDC_VISIBLE))};
    }

    // A real click on the control, returning once Tvix has handled the release: buttons hold
    // the capture from the press to the release. Latched buttons ask for the cursor's position
    // only when they handle the release, so the cursor must not go on before.
    void Click(int id) {
        HWND button = Button(id);
        MoveCursorTo(button);
        LeftDown();
        ASSERT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == button; }));
        LeftUp();
        ASSERT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == 0; }));
    }

    // A press on the button released beside it: the button takes the focus, nothing flips.
    void FocusWithoutFlip(HWND button) {
        MoveCursorTo(button);
        LeftDown();
        ASSERT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == button; }));
        POINT beside = BesideButton(button);
        MoveCursor(beside.x, beside.y);
        LeftUp();
        ASSERT_TRUE(WaitFor([&] {
            GUITHREADINFO info = GuiThreadInfo(tvix.Dialog());
            return info.hwndCapture == 0 && info.hwndFocus == button;
        }));
    }

    // Returns once Tvix has finished what it was doing and the fixture has handled what Tvix
    // handed it without waiting.
    void Settle() const {
        ASSERT_TRUE(Answers(tvix.Dialog(), 2000));
        targets.Count(0);
    }

    void SendCommand(int id) const {
        SendBounded(tvix.Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)Button(id));
    }

    Fixture targets;
    Tvix tvix;
};

TEST_F(PanelTest, MinimizeMaximizeAndRestoreChangeTheTargetsShowState) {
    Aim(panelfx::Plain, panelfx::plainCaption);
    HWND plain = Window(panelfx::Plain);
    struct Step {
        int button;
        ShowState expected;
    };
    const Step steps[] = {{IDC_MINIMIZE, Minimized},
                          {IDC_RESTORE, Normal},
                          {IDC_MAXIMIZE, Maximized},
                          {IDC_RESTORE, Normal}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        Click(step.button);
        EXPECT_TRUE(WaitFor([&] { return ShowStateOf(plain) == step.expected; }));
        EXPECT_TRUE(IsWindowVisible(plain));
    }
}

TEST_F(PanelTest, CloseAndCloseMenuCloseTheTarget) {
    using namespace panelfx;
    struct Case {
        int button;
        int role;
        const char* caption;
        LONG closes, sysCloses;
    };
    // The system menu's close arrives as SC_CLOSE, which the window's default handling turns
    // into WM_CLOSE.
    const Case cases[] = {{IDC_CLOSE, Plain, plainCaption, 1, 0},
                          {IDC_CLOSE_MENU, Other, otherCaption, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        HWND window = Window(c.role);
        Aim(c.role, c.caption);
        Click(c.button);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));
        EXPECT_EQ(c.closes, targets.Count(Counter(c.role, SeenClose)));
        EXPECT_EQ(c.sysCloses, targets.Count(Counter(c.role, SeenSysClose)));
    }
    EXPECT_TRUE(IsWindow(Window(Topmost)));
    EXPECT_EQ(0, targets.Count(Counter(Topmost, SeenClose)));
}

TEST_F(PanelTest, LatchedButtonsFlipTheTargetsStates) {
    Aim(panelfx::Plain, panelfx::plainCaption);
    HWND plain = Window(panelfx::Plain);
    for (const Latch& latch : latches) {
        SCOPED_TRACE(latch.name);
        HWND button = Button(latch.button);
        bool state = latch.state(plain);
        ASSERT_TRUE(WaitFor([&] { return IsPushed(button) == state; }));
        for (int flip = 0; flip < 2; ++flip) {
            Click(latch.button);
            state = !state;
            EXPECT_TRUE(WaitFor([&] {
                return latch.state(plain) == state && IsPushed(button) == state;
            })) << "flip "
                << flip;
        }
    }
}

TEST_F(PanelTest, DoubleClickFlipsTwiceAndLeavesTheLookOnTheFlag) {
    using namespace panelfx;
    Aim(Plain, plainCaption);
    HWND plain = Window(Plain);
    HWND button = Button(IDC_ENABLE);
    ASSERT_TRUE(WaitFor([&] { return IsPushed(button); }));
    MoveCursorTo(button);
    LeftClick();
    LeftClick();
    // The cursor stays put: a move over the button would set the look from the flag again.
    EXPECT_TRUE(WaitFor([&] { return targets.Count(Counter(Plain, SeenEnable)) == 2; }));
    EXPECT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == 0; }));
    Settle();
    EXPECT_TRUE(IsEnabled(plain));
    EXPECT_TRUE(IsPushed(button));
}

TEST_F(PanelTest, SpyingWithThePanelShownEachWindowSetsTheThreeLooks) {
    using namespace panelfx;
    struct Stop {
        int role;
        const char* caption;
        Looks expected;
    };
    const Stop stops[] = {
        {Topmost, topmostCaption, {true, true, true}},
        {DisabledChild, disabledCaption, {false, false, true}},
        {HiddenChild, hiddenCaption, {false, true, false}},
        {Plain, plainCaption, {false, true, true}},
        {Topmost, topmostCaption, {true, true, true}},
        {Other, otherCaption, {false, true, true}},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.caption);
        MoveCursorTo(Window(stop.role));
        EXPECT_TRUE(WaitFor([&] {
            return tvix.Text(IDC_WINDOW_TEXT) == stop.caption && LooksNow() == stop.expected;
        }));
    }
    // A flip holds only until the next window: Visible, off with its target hidden, reads a
    // visible window as on again.
    Click(IDC_VISIBLE);
    ASSERT_TRUE(
        WaitFor([&] { return !IsVisible(Window(Other)) && !IsPushed(Button(IDC_VISIBLE)); }));
    MoveCursorTo(Window(Plain));
    EXPECT_TRUE(WaitFor([&] {
        return tvix.Text(IDC_WINDOW_TEXT) == plainCaption && LooksNow() == Looks{false, true, true};
    }));
}

TEST_F(PanelTest, WhileFrozenTheFlipsHold) {
    using namespace panelfx;
    Aim(Plain, plainCaption);
    HWND plain = Window(Plain);
    Click(IDC_HOOK);
    ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));
    for (const Latch& latch : latches) {
        SCOPED_TRACE(latch.name);
        HWND button = Button(latch.button);
        const bool before = latch.state(plain);
        Click(latch.button);
        ASSERT_TRUE(
            WaitFor([&] { return latch.state(plain) != before && IsPushed(button) != before; }));

        // Behind Tvix's back the target takes its old state again, which Other has too.
        targets.Command(latch.setCommand, MAKELPARAM(Plain, before));
        ASSERT_EQ(before, latch.state(plain));
        ASSERT_EQ(before, latch.state(Window(Other)));
        LONG moves = targets.Count(Counter(Other, SeenMouseMove));
        MoveCursorTo(Window(Other));
        // Once the fixture saw the move, its notification reaches Tvix before the next click.
        ASSERT_TRUE(WaitFor([&] { return targets.Count(Counter(Other, SeenMouseMove)) > moves; }));

        // The flag held: this click turns it back. Had the move read the flag from a window,
        // the click would flip it the first way again.
        Click(latch.button);
        EXPECT_TRUE(WaitFor([&] { return IsPushed(button) == before; }));
        Settle();
        EXPECT_EQ(before, latch.state(plain));
    }
    EXPECT_EQ(plainCaption, tvix.Text(IDC_WINDOW_TEXT));
}

TEST_F(PanelTest, PressReleasedOffTheButtonNeitherFlipsNorActs) {
    using namespace panelfx;
    struct Case {
        int role;
        const char* caption;
        bool flag; // the Topmost flag read from the target
    };
    const Case cases[] = {{Plain, plainCaption, false}, {Topmost, topmostCaption, true}};
    HWND button = Button(IDC_TOPMOST);
    POINT beside = BesideButton(button);
    ASSERT_EQ(tvix.Dialog(), WindowFromPoint(beside));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        HWND target = Window(c.role);
        Aim(c.role, c.caption);
        ASSERT_TRUE(WaitFor([&] { return IsPushed(button) == c.flag; }));

        // Moving over the button without a press shows its flag (from beside it: the move
        // causes no notification for a fixture window, which would set the look as well).
        MoveCursor(beside.x, beside.y);
        ForceLook(button, !c.flag);
        MoveCursorTo(button);
        EXPECT_TRUE(WaitFor([&] { return IsPushed(button) == c.flag; }));

        // Held down, the button is pushed in over it and released off it, whatever the flag.
        // An action with the unflipped flag would change no state that shows, but its
        // SetWindowPos would still reach the target.
        const LONG positioned = targets.Count(Counter(c.role, SeenPosChanging));
        LeftDown();
        EXPECT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == button; }));
        EXPECT_TRUE(WaitFor([&] { return IsPushed(button); }));
        for (int round = 0; round < 2; ++round) {
            MoveCursor(beside.x, beside.y);
            EXPECT_TRUE(WaitFor([&] { return !IsPushed(button); })) << "off, round " << round;
            MoveCursorTo(button);
            EXPECT_TRUE(WaitFor([&] { return IsPushed(button); })) << "on, round " << round;
        }
        MoveCursor(beside.x, beside.y);
        EXPECT_TRUE(WaitFor([&] { return !IsPushed(button); }));

        LeftUp();
        EXPECT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == 0; }));
        Settle();
        EXPECT_EQ(c.flag, IsPushed(button));
        EXPECT_EQ(c.flag, IsTopmost(target));
        EXPECT_EQ(positioned, targets.Count(Counter(c.role, SeenPosChanging))) << "no action";
    }
}

TEST_F(PanelTest, MoveHandledAfterTheCursorLeftKeepsTheLookOnTheFlag) {
    Aim(panelfx::Plain, panelfx::plainCaption);
    HWND topmost = Button(IDC_TOPMOST);
    Click(IDC_TOPMOST);
    ASSERT_TRUE(WaitFor([&] { return IsTopmost(Window(panelfx::Plain)) && IsPushed(topmost); }));
    // A busy Tvix handles a move over the button when the cursor has gone on: with no press
    // held, the button shows its flag all the same.
    POINT off = BesideButton(topmost);
    MoveCursor(off.x, off.y);
    SendBounded(topmost, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(IsPushed(topmost));
}

TEST_F(PanelTest, SpaceBarShowsTheFlagOnPressAndFlipsOnRelease) {
    Aim(panelfx::Plain, panelfx::plainCaption);
    HWND plain = Window(panelfx::Plain);
    HWND button = Button(IDC_ENABLE);
    ASSERT_TRUE(WaitFor([&] { return IsPushed(button); }));
    FocusWithoutFlip(button);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == tvix.Dialog(); }));
    // On, then off: an off button shows no pushed-in preview while the space bar is down.
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "on" : "off");
        ForceLook(button, !flag);
        KeyDown(VK_SPACE);
        EXPECT_TRUE(WaitFor([&] { return IsPushed(button) == flag; }));
        Settle();
        EXPECT_EQ(flag, IsEnabled(plain));
        KeyUp(VK_SPACE);
        EXPECT_TRUE(
            WaitFor([&] { return IsPushed(button) == !flag && IsEnabled(plain) == !flag; }));
    }
}

TEST_F(PanelTest, CommandFlipsOnlyWhileTheButtonHasTheFocus) {
    Aim(panelfx::Plain, panelfx::plainCaption);
    HWND plain = Window(panelfx::Plain);
    HWND button = Button(IDC_TOPMOST);
    ASSERT_TRUE(WaitFor([&] { return !IsPushed(button); }));

    // Another control has the focus: the look is set again from the flag, nothing else.
    HWND edit = Button(IDC_WINDOW_TEXT);
    ClickWindow(edit);
    ASSERT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndFocus == edit; }));
    // An action with the unflipped flag would change no state that shows, but its SetWindowPos
    // would still reach the target.
    const int positionings = panelfx::Counter(panelfx::Plain, panelfx::SeenPosChanging);
    const LONG positioned = targets.Count(positionings);
    ForceLook(button, true);
    SendCommand(IDC_TOPMOST);
    EXPECT_FALSE(IsPushed(button));
    Settle();
    EXPECT_FALSE(IsTopmost(plain));
    EXPECT_EQ(positioned, targets.Count(positionings)) << "no action";

    // The button has the focus: the command flips, shows and acts.
    FocusWithoutFlip(button);
    SendCommand(IDC_TOPMOST);
    EXPECT_TRUE(IsPushed(button));
    EXPECT_TRUE(WaitFor([&] { return IsTopmost(plain); }));
    EXPECT_GT(targets.Count(positionings), positioned);
}

// On its way from the desktop's corner to the panel the cursor leaves the bare desktop, which
// Wine may report late and which would then become the target. So, as a user who wants no target
// does, the spy is frozen with its hot key before the mouse moves.
class NoTargetPanelTest : public PanelTest {
  protected:
    bool Start() override {
        const DWORD ctrlShiftF8 = MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
        if (!tvix.StartEnglish({Dword("StartHookHotKey", ctrlShiftF8)})) return false;
        PressKeys({VK_CONTROL, VK_SHIFT, VK_F8});
        return WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Hook"; });
    }
};

TEST_F(NoTargetPanelTest, WithNoTargetTheActionsDoNothingAndTheFlagsStillFlip) {
    using namespace panelfx;
    ASSERT_EQ("", tvix.Text(IDC_HANDLE));
    const int oneShots[] = {IDC_MINIMIZE, IDC_MAXIMIZE, IDC_RESTORE, IDC_CLOSE, IDC_CLOSE_MENU};
    for (int id : oneShots)
        Click(id);
    for (bool on : {true, false}) {
        for (const Latch& latch : latches) {
            SCOPED_TRACE(latch.name);
            Click(latch.button);
            EXPECT_TRUE(WaitFor([&] { return IsPushed(Button(latch.button)) == on; }));
        }
    }
    Settle();
    HWND dialog = tvix.Dialog();
    EXPECT_TRUE(tvix.Process().Running());
    EXPECT_EQ(Normal, ShowStateOf(dialog));
    EXPECT_TRUE(IsVisible(dialog) && IsEnabled(dialog) && IsTopmost(dialog));
    EXPECT_EQ("", tvix.Text(IDC_WINDOW_TEXT));
    EXPECT_EQ("", tvix.Text(IDC_HANDLE)) << "the target stayed null";
    EXPECT_EQ("&Hook", tvix.Text(IDC_HOOK));
    const int roles[] = {Plain, Topmost, Other};
    for (int role : roles) {
        SCOPED_TRACE(role);
        HWND window = Window(role);
        ASSERT_TRUE(IsWindow(window));
        EXPECT_EQ(Normal, ShowStateOf(window));
        EXPECT_TRUE(IsVisible(window) && IsEnabled(window));
        EXPECT_EQ(role == Topmost, IsTopmost(window));
        EXPECT_EQ(0, targets.Count(Counter(role, SeenClose)));
        EXPECT_EQ(0, targets.Count(Counter(role, SeenSysClose)));
    }
}

TEST_F(PanelTest, HungTargetNeverHoldsUpTheButtons) {
    Aim(panelfx::Plain, panelfx::plainCaption);
    HWND plain = Window(panelfx::Plain);
    // The cursor leaves the fixture's windows while the fixture still answers.
    MoveCursorTo(Button(IDC_MINIMIZE));
    targets.Hang(8000);
    ASSERT_TRUE(WaitFor([&] { return !Answers(plain, 50); }));

    const int buttons[] = {IDC_MINIMIZE, IDC_MAXIMIZE, IDC_RESTORE, IDC_TOPMOST,
                           IDC_ENABLE,   IDC_VISIBLE,  IDC_CLOSE,   IDC_CLOSE_MENU};
    bool spying = true;
    for (int id : buttons) {
        SCOPED_TRACE(id);
        HWND button = Button(id);
        MoveCursorTo(button);
        LeftDown();
        ASSERT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == button; }));
        LeftUp();
        // The latched buttons ask where the cursor is when they handle the release.
        ASSERT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndCapture == 0; }, 3000));
        // Tvix takes the next click only once it has returned from this one.
        Click(IDC_HOOK);
        spying = !spying;
        const char* label = spying ? "&Unhook" : "&Hook";
        EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == label; }, 3000));
        EXPECT_FALSE(Answers(plain, 50)) << "the button waited for the target to wake";
    }
    // Every button met the target while it was still hung, and the latched ones flipped.
    EXPECT_FALSE(Answers(plain, 50));
    EXPECT_TRUE(LooksNow() == (Looks{true, false, false}));
    EXPECT_TRUE(Answers(tvix.Dialog(), 1000));
}

TEST_F(PanelTest, BrieflyBusyTargetStillTakesTheFlips) {
    Aim(panelfx::Plain, panelfx::plainCaption);
    HWND plain = Window(panelfx::Plain);
    // The cursor leaves the fixture's windows while the fixture still answers.
    MoveCursorTo(Button(IDC_TOPMOST));
    targets.Hang(1500);
    ASSERT_TRUE(WaitFor([&] { return !Answers(plain, 50); }));
    for (const Latch& latch : latches)
        Click(latch.button);
    ASSERT_TRUE(WaitFor([&] { return IsPushed(Button(IDC_VISIBLE)) == false; }));
    ASSERT_FALSE(Answers(plain, 50));
    // Tvix no longer waits, but the calls reach the target once it answers again.
    EXPECT_TRUE(
        WaitFor([&] { return IsTopmost(plain) && !IsEnabled(plain) && !IsVisible(plain); }));
    EXPECT_TRUE(Answers(plain, 1000));
}

class PanelButtonTest : public PanelTest, public ::testing::WithParamInterface<bool> {
  protected:
    bool Start() override {
        return tvix.StartEnglish({Dword("PanelButtonState", GetParam() ? 1 : 0)});
    }
};

TEST_P(PanelButtonTest, PanelButtonResizesTheDialogByThePanelStrip) {
    const bool shownAtStart = GetParam();
    HWND dialog = tvix.Dialog();
    HWND panel = Button(IDC_PANEL);
    // Away from the desktop's corner first, so that a resize that also moves the dialog shows.
    const RECT placed = WindowRect(dialog);
    POINT grip = {(placed.left + placed.right) / 2, placed.top + GetSystemMetrics(SM_CYDLGFRAME) +
                                                        GetSystemMetrics(SM_CYCAPTION) / 2};
    MoveCursor(grip.x, grip.y);
    LeftDown();
    for (int step = 1; step <= 4; ++step)
        MoveCursor(grip.x + 10 * step, grip.y + 8 * step, false);
    LeftUp();
    ASSERT_TRUE(WaitFor([&] {
        GUITHREADINFO info = GuiThreadInfo(dialog);
        RECT now = WindowRect(dialog);
        return !info.hwndMoveSize && !info.hwndCapture && now.left > placed.left &&
               now.top > placed.top;
    }));
    const RECT start = WindowRect(dialog);
    EXPECT_EQ(shownAtStart, IsPushed(panel));
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        const bool shown = click == 1 ? !shownAtStart : shownAtStart;
        const int height =
            (start.bottom - start.top) + (click == 1 ? (shown ? 1 : -1) * panelHeight : 0);
        Click(IDC_PANEL);
        EXPECT_TRUE(
            WaitFor([&] { return WindowRect(dialog).bottom - WindowRect(dialog).top == height; }));
        RECT now = WindowRect(dialog);
        EXPECT_EQ(start.left, now.left);
        EXPECT_EQ(start.top, now.top);
        EXPECT_EQ(start.right, now.right);
        EXPECT_TRUE(IsTopmost(dialog));
        EXPECT_TRUE(WaitFor([&] { return IsPushed(panel) == shown; }));
    }
}

INSTANTIATE_TEST_SUITE_P(StartShownOrHidden, PanelButtonTest, ::testing::Bool());

TEST_F(PanelTest, SystemCommandResetsThePanelLookOnlyWhileItHasTheFocus) {
    HWND panel = Button(IDC_PANEL);
    HWND edit = Button(IDC_WINDOW_TEXT);
    struct Case {
        const char* name;
        bool panelHasFocus;
    };
    const Case cases[] = {{"focus on Panel", true}, {"focus elsewhere", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.panelHasFocus) {
            FocusWithoutFlip(panel);
        } else {
            ClickWindow(edit);
            ASSERT_TRUE(WaitFor([&] { return GuiThreadInfo(tvix.Dialog()).hwndFocus == edit; }));
        }
        ForceLook(panel, false);
        // A system command with no visible effect on a dialog that is neither minimized nor
        // maximized.
        SendBounded(tvix.Dialog(), WM_SYSCOMMAND, SC_RESTORE);
        EXPECT_EQ(c.panelHasFocus, IsPushed(panel));
    }
}

// ---- The panel's state as stored ------------------------------------------------------------

LONG Height(HWND window) {
    RECT r = WindowRect(window);
    return r.bottom - r.top;
}

TEST(StoredPanelStateTest, HiddenPanelMakesTheDialog62PixelsShorter) {
    Tvix tvix;
    std::vector<SettingValue> hidden = FullSettings({Dword("PanelButtonState", 0)});
    ASSERT_TRUE(tvix.Start(&hidden));
    RECT shorter = WindowRect(tvix.Dialog());
    ASSERT_TRUE(tvix.ExitWithButton());

    ASSERT_TRUE(tvix.Start());
    RECT full = WindowRect(tvix.Dialog());
    EXPECT_EQ(full.right - full.left, shorter.right - shorter.left);
    EXPECT_EQ((full.bottom - full.top) - panelHeight, shorter.bottom - shorter.top);
}

TEST(StoredPanelStateTest, OutOfRangeStoredStateStartsShownAndTogglesBetweenTheTwoHeights) {
    const DWORD storedValues[] = {2, 0xFFFFFFFF};
    for (DWORD stored : storedValues) {
        SCOPED_TRACE(stored);
        Tvix tvix;
        ASSERT_TRUE(tvix.StartEnglish({Dword("PanelButtonState", stored)}));
        HWND dialog = tvix.Dialog();
        // Full height: the panel's bottom row lies inside the dialog.
        LONG full = Height(dialog);
        EXPECT_LE(WindowRect(tvix.Control(IDC_VISIBLE)).bottom, WindowRect(dialog).bottom);

        std::vector<LONG> heights;
        for (int click = 1; click <= 4; ++click) {
            LONG expected = click % 2 ? full - panelHeight : full;
            tvix.Click(IDC_PANEL);
            WaitFor([&] { return Height(dialog) == expected; });
            heights.push_back(Height(dialog));
        }
        EXPECT_EQ((std::vector<LONG>{full - panelHeight, full, full - panelHeight, full}), heights);
        ASSERT_TRUE(tvix.ExitWithButton());
        DWORD saved = 99;
        EXPECT_TRUE(ReadSetting("PanelButtonState", &saved));
        EXPECT_EQ(1u, saved);
    }
}

} // namespace
