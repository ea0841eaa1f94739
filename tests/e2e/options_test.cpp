// The Options dialog driven with real clicks and keys: Apply's enabling, OK, Apply and Cancel, the
// hot key from anywhere, settings in force at once, and settings outside the values it offers.
#include "res/resource.h"
#include "tests/fixture/SettingsProtocol.h"
#include "tests/fixture/TrackingProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/FramePoints.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/OptionsDriver.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/ScreenPixels.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <commctrl.h>

using namespace tvixtest;

namespace {

constexpr DWORD ctrlShiftF8 = MAKEWORD(VK_F8, HOTKEYF_CONTROL | HOTKEYF_SHIFT);

DWORD Stored(const char* name) {
    DWORD value = 0xDEADBEEF;
    ReadSetting(name, &value);
    return value;
}

class OptionsTest : public ::testing::Test {
  protected:
    void Exit() {
        PostClick(tvix.Control(IDC_EXIT));
        EXPECT_TRUE(tvix.Process().WaitExit(5000));
    }
    bool Spying() const { return tvix.Text(IDC_HOOK) == "&Unhook"; }
    // Presses the keys and tells whether spying flipped within the time.
    bool PressFlips(const std::vector<WORD>& chord, DWORD timeoutMs = 3000) {
        bool before = Spying();
        PressKeys(chord);
        return WaitFor([&] { return Spying() != before; }, timeoutMs);
    }
    Tvix tvix;
};

TEST_F(OptionsTest, ApplyIsEnabledByClicksButNotByTheHotKey) {
    ASSERT_TRUE(tvix.StartEnglish());
    struct Case {
        const char* name;
        void (*change)(HWND options);
    };
    const Case cases[] = {
        {"check box", [](HWND o) { ClickCheck(o, IDC_OPT_SHOW_FRAME); }},
        {"the radio button already checked",
         [](HWND o) { PressButton(GetDlgItem(o, IDC_OPT_HEX)); }},
        {"the other radio button", [](HWND o) { ClickCheck(o, IDC_OPT_DECIMAL); }},
        {"a language picked", [](HWND o) { PickLanguage(o, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND options = OpenOptions(tvix);
        ASSERT_TRUE(options);
        HWND apply = GetDlgItem(options, IDC_OPT_APPLY);
        EXPECT_FALSE(IsWindowEnabled(apply));
        c.change(options);
        EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }));
        ASSERT_TRUE(ClickClosing(options, IDC_OPT_CANCEL));
    }
    // Cancel stored nothing.
    EXPECT_EQ(0u, Stored("Language"));
    EXPECT_EQ(1u, Stored("SelectionRectFlag"));
    EXPECT_EQ(storedHex, Stored("DigitOut"));

    // Changing only the hot key leaves Apply disabled; OK still stores and registers it.
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    TypeHotKey(options, {VK_CONTROL, VK_SHIFT, VK_F8});
    ASSERT_TRUE(WaitFor([&] { return HotKeyShown(options) == ctrlShiftF8; }));
    Answers(options, 2000); // the dialog has handled the keys
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(options, IDC_OPT_APPLY)));
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_OK));
    EXPECT_EQ(ctrlShiftF8, Stored("StartHookHotKey"));
    EXPECT_TRUE(PressFlips({VK_CONTROL, VK_SHIFT, VK_F8}));
    Exit();
}

TEST_F(OptionsTest, ApplyRelabelsAtOnceAndCancelKeepsIt) {
    ASSERT_TRUE(tvix.StartEnglish());
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    HWND apply = GetDlgItem(options, IDC_OPT_APPLY);
    PickLanguage(options, 1);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }));
    EXPECT_TRUE(PressUntil(apply, [&] { return !IsWindowEnabled(apply); }));

    // Both dialogs in Russian, the combo entries as they were.
    EXPECT_EQ("Опции", WindowText(options));
    EXPECT_EQ("Применить", WindowText(apply));
    EXPECT_EQ("Система счисления вывода чисел",
              WindowText(GetDlgItem(options, IDC_OPT_DIGITS_GROUP)));
    const std::vector<std::string> languages = {"English", "Русский"};
    EXPECT_EQ(languages, ComboItems(GetDlgItem(options, IDC_OPT_LANGUAGE)));
    EXPECT_EQ("Оп&ции", tvix.Text(IDC_OPTIONS));
    EXPECT_EQ("&Остановить", tvix.Text(IDC_HOOK));
    EXPECT_EQ("Текст окна:", tvix.Text(IDC_IF_TEXT_LABEL));
    EXPECT_EQ("Класс", TabItemText(tvix.Control(IDC_TAB), 2));
    EXPECT_EQ(1u, Stored("Language"));

    // Cancel after Apply keeps what Apply put into force and stored.
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_CANCEL));
    EXPECT_EQ("Оп&ции", tvix.Text(IDC_OPTIONS));
    EXPECT_EQ(1u, Stored("Language"));
    options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    EXPECT_EQ(1, (int)SendBounded(GetDlgItem(options, IDC_OPT_LANGUAGE), CB_GETCURSEL));
    EXPECT_EQ("Опции", WindowText(options));
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_CANCEL));
    Exit();
}

TEST_F(OptionsTest, HotKeyFlipsSpyingFromAnotherWindowAlsoWhileOptionsIsOpen) {
    Fixture demo;
    ASSERT_TRUE(demo.Start("settings_other"));
    HWND other = demo.Window(SettingsOther);
    ASSERT_TRUE(tvix.StartEnglish());
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    TypeHotKey(options, {VK_CONTROL, VK_SHIFT, VK_F8});
    ASSERT_TRUE(WaitFor([&] { return HotKeyShown(options) == ctrlShiftF8; }));
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_OK));

    // The other program's window is active, made so with a click on its caption.
    Activate(other);
    ASSERT_EQ(other, GetForegroundWindow());
    EXPECT_TRUE(PressFlips({VK_CONTROL, VK_SHIFT, VK_F8}));
    EXPECT_EQ("&Hook", tvix.Text(IDC_HOOK));
    EXPECT_TRUE(PressFlips({VK_CONTROL, VK_SHIFT, VK_F8}));

    // With the Options dialog open: from the other window, then from the dialog itself.
    options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    // Under Wine a click does not always take the activation from an open modal dialog; the
    // other program activates its window itself.
    ASSERT_TRUE(WaitFor([&] { return demo.Command(SettingsActivateOther) == 1; }));
    ASSERT_EQ(other, GetForegroundWindow());
    EXPECT_TRUE(PressFlips({VK_CONTROL, VK_SHIFT, VK_F8}));
    Activate(options);
    ASSERT_EQ(options, GetForegroundWindow());
    EXPECT_TRUE(PressFlips({VK_CONTROL, VK_SHIFT, VK_F8}));
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_CANCEL));
    Exit();
}

TEST_F(OptionsTest, ClearingTheHotKeyStoresZeroAndRemovesIt) {
    ASSERT_TRUE(tvix.StartEnglish({Dword("StartHookHotKey", ctrlShiftF8)}));
    ParkCursor();
    EXPECT_TRUE(PressFlips({VK_CONTROL, VK_SHIFT, VK_F8}));
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    EXPECT_EQ(ctrlShiftF8, HotKeyShown(options));
    TypeHotKey(options, {VK_BACK});
    ASSERT_TRUE(WaitFor([&] { return HotKeyShown(options) == 0; }));
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_OK));
    EXPECT_EQ(0u, Stored("StartHookHotKey"));
    EXPECT_FALSE(PressFlips({VK_CONTROL, VK_SHIFT, VK_F8}, 1000));
    Exit();
}

// The modifier flags of the hot-key control become the hot key's modifiers; HOTKEYF_EXT and
// every other bit are dropped.
TEST_F(OptionsTest, HotKeyModifiersAreMappedAndTheExtendedFlagDropped) {
    struct Case {
        const char* name;
        DWORD word;
        std::vector<WORD> flips, doesNot;
    };
    const Case cases[] = {
        {"Alt", MAKEWORD(VK_F9, HOTKEYF_ALT), {VK_MENU, VK_F9}, {VK_SHIFT, VK_F9}},
        {"Shift", MAKEWORD(VK_F9, HOTKEYF_SHIFT), {VK_SHIFT, VK_F9}, {VK_MENU, VK_F9}},
        {"Control with the extended flag",
         MAKEWORD(VK_F9, HOTKEYF_CONTROL | HOTKEYF_EXT),
         {VK_CONTROL, VK_F9},
         {VK_CONTROL, VK_SHIFT, VK_F9}},
        {"high bits set",
         0xFFFF0000 | MAKEWORD(VK_F9, HOTKEYF_CONTROL | HOTKEYF_SHIFT),
         {VK_CONTROL, VK_SHIFT, VK_F9},
         {VK_CONTROL, VK_F9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tvix.StartEnglish({Dword("StartHookHotKey", c.word)}));
        ParkCursor();
        EXPECT_FALSE(PressFlips(c.doesNot, 500));
        EXPECT_TRUE(PressFlips(c.flips));
        Exit();
    }

    // An extended key typed into the control: what the control gives is stored as it is, and the
    // key works without the extended flag's meaning.
    ASSERT_TRUE(tvix.StartEnglish());
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    TypeHotKey(options, {VK_CONTROL, VK_SHIFT, VK_HOME});
    const DWORD home = MAKEWORD(VK_HOME, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return (HotKeyShown(options) & ~(HOTKEYF_EXT << 8)) == home; }));
    DWORD typed = HotKeyShown(options);
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_OK));
    EXPECT_EQ(typed, Stored("StartHookHotKey"));
    ParkCursor();
    EXPECT_TRUE(PressFlips({VK_CONTROL, VK_SHIFT, VK_HOME}));
    Exit();
}

// Tvix against the tracking fixture's zoned windows, each looked at once only. Public, as the
// table of cases names its members.
class InForceTest : public OptionsTest {
  public:
    HWND Zoned(int step) const {
        const int roles[] = {track::PlainA, track::PlainB, track::Popup};
        return fixture.Window(roles[step]);
    }

    // Moves into the window's left zone, then to its right one: the second move's refresh and
    // frame come after the first's.
    void Enter(HWND window) {
        ASSERT_TRUE(NoneBlack(FramePoints(WindowRect(window))));
        POINT left = track::ZonePoint(window, false), right = track::ZonePoint(window, true);
        MoveCursor(left.x, left.y);
        ASSERT_TRUE(WaitFor([&] { return ShowsWindow(tvix, window); })) << tvix.Text(IDC_HANDLE);
        fixture.Command(track::Settle);
        MoveCursor(right.x, right.y);
        ASSERT_TRUE(WaitFor([&] { return tvix.Text(IDC_COLOR) == ColourText(track::rightZone); }))
            << tvix.Text(IDC_COLOR);
    }
    // A click on Hook is handled after the notifications of every move before it: once spying is
    // frozen, those moves have had all their effect.
    void FreezeAfterTheMoves() {
        HWND hook = tvix.Control(IDC_HOOK);
        ASSERT_TRUE(ClickUntil(hook, [&] { return tvix.Text(IDC_HOOK) == "&Hook"; }));
    }
    void Unfreeze() {
        HWND hook = tvix.Control(IDC_HOOK);
        ASSERT_TRUE(ClickUntil(hook, [&] { return tvix.Text(IDC_HOOK) == "&Unhook"; }));
    }

    // What the user sees of each setting, on a window of the fixture not looked at before.
    void ShowsNotation(HWND target, bool decimal) {
        ASSERT_NO_FATAL_FAILURE(Enter(target));
        std::string (*text)(DWORD) = decimal ? DecimalText : HexText;
        EXPECT_TRUE(WaitFor([&] {
            return tvix.Text(IDC_HANDLE) == text((DWORD)(DWORD_PTR)target);
        })) << tvix.Text(IDC_HANDLE);
        EXPECT_EQ(text(fixture.Id()), tvix.Text(IDC_PROCESS_ID));
        EXPECT_EQ(text((DWORD)GetWindowLongA(target, GWL_STYLE)), tvix.Text(IDC_STYLE_WORD));
    }
    void ShowsFrame(HWND target, bool on) {
        ASSERT_NO_FATAL_FAILURE(Enter(target));
        std::vector<POINT> frame = FramePoints(WindowRect(target));
        if (on) {
            EXPECT_TRUE(WaitFor([&] { return AllBlack(frame); }));
            return;
        }
        ASSERT_NO_FATAL_FAILURE(FreezeAfterTheMoves());
        EXPECT_TRUE(NoneBlack(frame));
        ASSERT_NO_FATAL_FAILURE(Unfreeze());
    }
    void ShowsTvixItself(HWND target, bool on) {
        HWND hook = tvix.Control(IDC_HOOK);
        if (on) {
            // Straight onto the button: under Wine the report of a point the cursor left over Tvix
            // can come after a move into another program's window and take the target back.
            EXPECT_TRUE(SpyOn(tvix, hook)) << tvix.Text(IDC_HANDLE);
            return;
        }
        ASSERT_NO_FATAL_FAILURE(Enter(target));
        MoveCursorTo(tvix.Control(IDC_WINDOW_TEXT));
        MoveCursorTo(hook);
        ASSERT_NO_FATAL_FAILURE(FreezeAfterTheMoves());
        EXPECT_TRUE(ShowsWindow(tvix, target)) << tvix.Text(IDC_HANDLE);
        ASSERT_NO_FATAL_FAILURE(Unfreeze());
    }

    // Opens Options, clicks the control until the setting's own control shows the new state, and
    // closes the dialog with OK. By messages while Tvix spies on itself: its pages then write
    // into its windows under the cursor.
    void ChangeThroughOptions(int control, int onControl, bool on, bool byMessages) {
        HWND options = 0;
        if (byMessages) {
            ASSERT_TRUE(options = OpenOptionsByMessage(tvix));
        } else {
            ASSERT_TRUE(options = OpenOptions(tvix));
        }
        ASSERT_EQ(!on, IsChecked(options, onControl)) << "the setting in force shown";
        if (byMessages) {
            PostClick(GetDlgItem(options, control));
            ASSERT_TRUE(WaitFor([&] { return IsChecked(options, onControl) == on; }));
            ASSERT_TRUE(PostClickClosing(options, IDC_OPT_OK));
        } else {
            ASSERT_TRUE(ClickCheck(options, control));
            ASSERT_EQ(on, IsChecked(options, onControl));
            ASSERT_TRUE(ClickClosing(options, IDC_OPT_OK));
        }
    }

    Fixture fixture;
};

// OK puts the notation, the frame and spying on Tvix's own windows into force at once: the next
// move of the cursor shows them, in both directions, with no restart.
TEST_F(InForceTest, FrameNotationAndSelfSpyingActFromTheNextMoveAfterOk) {
    struct Case {
        const char* name;
        SettingValue start;
        bool startsOn;
        int onControl, offControl; // clicked to turn the setting on, and off
        void (InForceTest::*shows)(HWND target, bool on);
    };
    const Case cases[] = {
        {"notation: hexadecimal, decimal, hexadecimal", Dword("DigitOut", IDC_OPT_HEX), false,
         IDC_OPT_DECIMAL, IDC_OPT_HEX, &InForceTest::ShowsNotation},
        {"frame: on, off, on", Dword("SelectionRectFlag", 1), true, IDC_OPT_SHOW_FRAME,
         IDC_OPT_SHOW_FRAME, &InForceTest::ShowsFrame},
        {"Tvix's own windows: ignored, spied on, ignored", Dword("NoSpyUnderYourself", 1), false,
         IDC_OPT_SPY_SELF, IDC_OPT_SPY_SELF, &InForceTest::ShowsTvixItself},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fixture.Start("track_windows"));
        ASSERT_TRUE(tvix.StartEnglish({c.start}));
        bool on = c.startsOn;
        ASSERT_NO_FATAL_FAILURE((this->*c.shows)(Zoned(0), on));
        for (int step = 1; step < 3; ++step) {
            bool spiesOnItself = c.onControl == IDC_OPT_SPY_SELF && on;
            on = !on;
            ASSERT_NO_FATAL_FAILURE(ChangeThroughOptions(on ? c.onControl : c.offControl,
                                                         c.onControl, on, spiesOnItself));
            if (c.shows == &InForceTest::ShowsFrame && !on) {
                // The frame turned off goes from the window it was on.
                std::vector<POINT> old = FramePoints(WindowRect(Zoned(step - 1)));
                EXPECT_TRUE(WaitFor([&] { return NoneBlack(old); }));
            }
            ASSERT_NO_FATAL_FAILURE((this->*c.shows)(Zoned(step), on));
        }
        Exit();
    }
}

TEST_F(OptionsTest, SettingsOutsideTheOfferedValues) {
    // "NoSpyUnderYourself" 5 spies on Tvix's own windows, so the dialog is driven by messages.
    std::vector<SettingValue> settings =
        FullSettings({Dword("Language", 2), Dword("DigitOut", 7), Dword("SelectionRectFlag", 5),
                      Dword("NoSpyUnderYourself", 5)});
    ASSERT_TRUE(tvix.Start(&settings));
    HWND options = OpenOptionsByMessage(tvix);
    ASSERT_TRUE(options);
    EXPECT_EQ("Options", WindowText(options)); // language 2 is English
    EXPECT_EQ(CB_ERR, SendBounded(GetDlgItem(options, IDC_OPT_LANGUAGE), CB_GETCURSEL));
    EXPECT_FALSE(IsChecked(options, IDC_OPT_DECIMAL));
    EXPECT_FALSE(IsChecked(options, IDC_OPT_HEX));
    EXPECT_FALSE(IsChecked(options, IDC_OPT_SHOW_FRAME));
    EXPECT_FALSE(IsChecked(options, IDC_OPT_SPY_SELF));
    ASSERT_TRUE(PostClickClosing(options, IDC_OPT_OK));
    EXPECT_EQ(2u, Stored("Language"));
    EXPECT_EQ(storedHex, Stored("DigitOut"));
    EXPECT_EQ(0u, Stored("SelectionRectFlag"));
    EXPECT_EQ(1u, Stored("NoSpyUnderYourself"));
    Exit();
}

} // namespace
