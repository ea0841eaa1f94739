// Tvix's settings key as a user meets it: every state the key can be found in at start, a key
// that cannot be written, and settings that survive an exit.
#include "res/resource.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ControlInput.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/OptionsDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <functional>
#include <future>

using namespace tvixtest;

namespace {

using Box = StoreBox;

void ExpectBox(const Box& expected, const SeenBox& seen, DWORD processId) {
    EXPECT_EQ(processId, seen.processId);
    EXPECT_EQ(expected.caption, seen.caption);
    EXPECT_EQ(expected.text, seen.text);
    EXPECT_FALSE(seen.hasOwner);
    EXPECT_EQ(1, seen.buttons);
    EXPECT_EQ((DWORD)MB_ICONERROR, seen.style);
}

// Starts Tvix while closing the boxes that its start shows: the main dialog appears only once
// they are closed.
std::vector<SeenBox> StartThroughBoxes(Tvix& tvix, const std::function<bool()>& start,
                                       size_t boxes) {
    auto started = std::async(std::launch::async, start);
    std::vector<SeenBox> seen;
    for (size_t i = 0; i < boxes; ++i) {
        SeenBox box;
        if (!TakeMessageBox(0, &box, 8000)) break;
        seen.push_back(box);
    }
    EXPECT_TRUE(started.get());
    EXPECT_FALSE(FindMessageBox(tvix.Id()));
    return seen;
}

// What the Options dialog and the main dialog show of the settings in force. Read with clicks by
// message: with "NoSpyUnderYourself" other than 1 Tvix spies on its own windows.
struct View {
    bool russian;
    DWORD hotKey;
    bool frame, spySelf;
    int notation; // the checked radio button, 0 for none
    int language; // the combo box's selection
    bool panelShown;
};

View Look(const Tvix& tvix) {
    View view = {};
    view.russian = tvix.Text(IDC_OPTIONS) == "Оп&ции";
    // Without the panel the dialog ends above the panel's bottom row.
    view.panelShown =
        WindowRect(tvix.Dialog()).bottom > WindowRect(tvix.Control(IDC_MAXIMIZE)).bottom;
    HWND options = OpenOptionsByMessage(tvix);
    EXPECT_TRUE(options);
    if (!options) return view;
    view.hotKey = HotKeyShown(options);
    view.frame = IsChecked(options, IDC_OPT_SHOW_FRAME);
    view.spySelf = IsChecked(options, IDC_OPT_SPY_SELF);
    view.notation = IsChecked(options, IDC_OPT_DECIMAL) ? IDC_OPT_DECIMAL
                    : IsChecked(options, IDC_OPT_HEX)   ? IDC_OPT_HEX
                                                        : 0;
    view.language = (int)SendBounded(GetDlgItem(options, IDC_OPT_LANGUAGE), CB_GETCURSEL);
    EXPECT_TRUE(PostClickClosing(options, IDC_OPT_CANCEL));
    return view;
}

void ExpectView(const View& expected, const View& actual) {
    EXPECT_EQ(expected.russian, actual.russian);
    EXPECT_EQ(expected.hotKey, actual.hotKey);
    EXPECT_EQ(expected.frame, actual.frame);
    EXPECT_EQ(expected.spySelf, actual.spySelf);
    EXPECT_EQ(expected.notation, actual.notation);
    EXPECT_EQ(expected.language, actual.language);
    EXPECT_EQ(expected.panelShown, actual.panelShown);
}

// Values that differ from the built-in ones; an override replaces its name's value, or removes
// it when made with Missing.
std::vector<SettingValue> Unusual(const std::vector<SettingValue>& overrides = {}) {
    std::vector<SettingValue> values = {Dword("Language", 0),
                                        Dword("StartHookHotKey", 0x0376),
                                        Dword("SelectionRectFlag", 0),
                                        Dword("NoSpyUnderYourself", 0),
                                        Dword("DigitOut", storedDecimal),
                                        Dword("SaveSpyState", 1),
                                        Dword("ControlWindow", 2),
                                        Dword("PanelButtonState", 0)};
    return WithOverrides(values, overrides);
}

struct StartCase {
    const char* name;
    bool keyExists;
    std::vector<SettingValue> values;
    std::vector<Box> boxes;
    View view;
    DWORD controlWindowAtExit, panelAtExit;
};

// The built-in settings in the user's own interface language.
const View firstStartView = {FirstStartLanguage() == 1, 0,   true, false, IDC_OPT_HEX,
                             (int)FirstStartLanguage(), true};

const StartCase startCases[] = {
    {"no key", false, {}, {}, firstStartView, 0, 1},
    {"full key, SaveSpyState 1",
     true,
     Unusual(),
     {},
     {false, 0x0376, false, true, IDC_OPT_DECIMAL, 0, false},
     2,
     0},
    {"full key, SaveSpyState 0: the panel state is not read but written",
     true,
     Unusual({Dword("SaveSpyState", 0)}),
     {},
     {false, 0x0376, false, true, IDC_OPT_DECIMAL, 0, true},
     0,
     1},
    // SaveSpyState 0 in the key is not read either: the panel state is then read.
    {"no DigitOut",
     true,
     Unusual({Missing("DigitOut"), Dword("SaveSpyState", 0)}),
     {englishReadError},
     {false, 0x0376, false, true, IDC_OPT_HEX, 0, false},
     2,
     0},
    {"no DigitOut, Russian",
     true,
     Unusual({Missing("DigitOut"), Dword("Language", 1)}),
     {russianReadError},
     {true, 0x0376, false, true, IDC_OPT_HEX, 1, false},
     2,
     0},
    {"no DigitOut, language 2 is English",
     true,
     Unusual({Missing("DigitOut"), Dword("Language", 2)}),
     {englishReadError},
     {false, 0x0376, false, true, IDC_OPT_HEX, -1, false},
     2,
     0},
    {"no Language: nothing read, the interface in Russian",
     true,
     Unusual({Missing("Language")}),
     {englishReadError},
     {true, 0, true, false, IDC_OPT_HEX, 1, false},
     2,
     0},
    {"2-byte StartHookHotKey",
     true,
     Unusual({Raw("StartHookHotKey", REG_BINARY, {0x75, 0x02})}),
     {englishReadError},
     {false, 0x0275, true, false, IDC_OPT_HEX, 0, false},
     2,
     0},
    {"8-byte NoSpyUnderYourself",
     true,
     Unusual({Raw("NoSpyUnderYourself", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0})}),
     {englishReadError},
     {false, 0x0376, false, false, IDC_OPT_HEX, 0, false},
     2,
     0},
    // Its bytes make the frame setting 0x0030, not 1: read, no frame; skipped, the built-in frame.
    {"REG_SZ \"0\" SelectionRectFlag of 2 bytes: read, then the 4-byte value after it fails",
     true,
     Unusual({Raw("SelectionRectFlag", REG_SZ, {'0', 0})}),
     {englishReadError},
     {false, 0x0376, false, false, IDC_OPT_HEX, 0, false},
     2,
     0},
};

class SettingsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (SettingsKeyExists()) SetSettingsKeyWritable(true);
    }
    Tvix tvix;
};

TEST_F(SettingsTest, EveryStartState) {
    for (const StartCase& c : startCases) {
        SCOPED_TRACE(c.name);
        const std::vector<SettingValue>* values = c.keyExists ? &c.values : nullptr;
        std::vector<SeenBox> boxes = StartThroughBoxes(
            tvix, [&] { return tvix.Start(values); }, c.boxes.size());
        ASSERT_EQ(c.boxes.size(), boxes.size());
        for (size_t i = 0; i < boxes.size(); ++i)
            ExpectBox(c.boxes[i], boxes[i], tvix.Id());
        ExpectView(c.view, Look(tvix));
        if (!c.keyExists) {
            // Created with all eight built-in values, the language the user's own.
            std::vector<SettingValue> created = SnapshotSettings();
            EXPECT_EQ(8u, created.size());
            for (const SettingValue& v : FullSettings({Dword("Language", FirstStartLanguage())})) {
                DWORD stored = 99;
                EXPECT_TRUE(ReadSetting(v.name, &stored)) << v.name;
                EXPECT_EQ(*(const DWORD*)v.bytes.data(), stored) << v.name;
            }
        }
        DWORD code = 99;
        PostClick(tvix.Control(IDC_EXIT));
        ASSERT_TRUE(tvix.Process().WaitExit(5000, &code));
        EXPECT_EQ(0u, code);
        DWORD controlWindow = 99, panel = 99;
        EXPECT_TRUE(ReadSetting("ControlWindow", &controlWindow));
        EXPECT_TRUE(ReadSetting("PanelButtonState", &panel));
        EXPECT_EQ(c.controlWindowAtExit, controlWindow);
        EXPECT_EQ(c.panelAtExit, panel);
    }
}

// Wine honours a key's access list, so the key really is readable but not writable here.
TEST_F(SettingsTest, AKeyThatCannotBeWritten) {
    WriteSettings(Unusual());
    ASSERT_TRUE(SetSettingsKeyWritable(false));
    const std::vector<SettingValue> before = SnapshotSettings();

    // The start asks for read and write access: one read box in English, nothing read.
    std::vector<SeenBox> boxes = StartThroughBoxes(
        tvix, [&] { return tvix.StartWithKeyAsIs(); }, 1);
    ASSERT_EQ(1u, boxes.size());
    ExpectBox(englishReadError, boxes[0], tvix.Id());
    EXPECT_TRUE(tvix.Text(IDC_OPTIONS) == "Оп&ции"); // the built-in language

    // OK puts the settings into force (the error texts now Russian) and cannot store them.
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    PressButton(GetDlgItem(options, IDC_OPT_OK));
    SeenBox box;
    ASSERT_TRUE(TakeMessageBox(tvix.Id(), &box));
    ExpectBox(russianWriteError, box, tvix.Id());
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(options); }));

    // Apply likewise, and Apply is disabled afterwards.
    options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    HWND apply = GetDlgItem(options, IDC_OPT_APPLY);
    ASSERT_TRUE(ClickCheck(options, IDC_OPT_SHOW_FRAME));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(apply) != 0; }));
    PressButton(apply);
    ASSERT_TRUE(TakeMessageBox(tvix.Id(), &box));
    ExpectBox(russianWriteError, box, tvix.Id());
    EXPECT_TRUE(WaitFor([&] { return !IsWindowEnabled(apply); }));
    EXPECT_TRUE(ClickClosing(options, IDC_OPT_CANCEL));

    // Every exit shows the write box, and the program then ends normally.
    tvix.PressExit();
    ASSERT_TRUE(TakeMessageBox(tvix.Id(), &box));
    ExpectBox(russianWriteError, box, tvix.Id());
    DWORD code = 99;
    EXPECT_TRUE(tvix.Process().WaitExit(5000, &code));
    EXPECT_EQ(0u, code);

    EXPECT_EQ("", SettingsDifference(before, SnapshotSettings()));
}

TEST_F(SettingsTest, SettingsSurviveAnExit) {
    ASSERT_TRUE(tvix.StartEnglish());
    // The Panel button hides the panel.
    ASSERT_TRUE(ClickUntil(tvix.Control(IDC_PANEL), [&] {
        return WindowRect(tvix.Dialog()).bottom < WindowRect(tvix.Control(IDC_MAXIMIZE)).bottom;
    }));
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    TypeHotKey(options, {VK_CONTROL, VK_SHIFT, VK_F8});
    ASSERT_TRUE(ClickCheck(options, IDC_OPT_SHOW_FRAME));
    ASSERT_TRUE(ClickCheck(options, IDC_OPT_SPY_SELF));
    ASSERT_TRUE(ClickCheck(options, IDC_OPT_DECIMAL));
    PickLanguage(options, 1);
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_OK));
    // Tvix now spies on itself.
    PostClick(tvix.Control(IDC_EXIT));
    ASSERT_TRUE(tvix.Process().WaitExit(5000));

    const std::vector<std::pair<const char*, DWORD>> stored = {
        {"Language", 1},           {"StartHookHotKey", 0x0377}, {"SelectionRectFlag", 0},
        {"NoSpyUnderYourself", 0}, {"DigitOut", storedDecimal}, {"SaveSpyState", 1},
        {"ControlWindow", 0},      {"PanelButtonState", 0}};
    for (const auto& value : stored) {
        DWORD v = 99;
        EXPECT_TRUE(ReadSetting(value.first, &v)) << value.first;
        EXPECT_EQ(value.second, v) << value.first;
    }

    ASSERT_TRUE(tvix.StartWithKeyAsIs());
    ExpectView({true, 0x0377, false, true, IDC_OPT_DECIMAL, 1, false}, Look(tvix));
    EXPECT_EQ("Интерфейс", TabItemText(tvix.Control(IDC_TAB), 0));
    // The hot key is in force from the start.
    PressKeys({VK_CONTROL, VK_SHIFT, VK_F8});
    EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == "&Ловить"; }));
    PostClick(tvix.Control(IDC_EXIT));
    ASSERT_TRUE(tvix.Process().WaitExit(5000));
}

} // namespace
