// The settings store against a private stand-in for HKEY_CURRENT_USER: what it reads, writes and
// reports for every state the key can be found in.
#include "settings/LanguageTables.h"
#include "settings/SettingsStore.h"
#include "settings/StoreErrorBox.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/StandInUserKey.h"
#include "tests/support/TvixTexts.h"
#include <gtest/gtest.h>

using namespace tvixtest;

namespace {

// Under the real HKEY_CURRENT_USER, but every access of this process to HKEY_CURRENT_USER is
// redirected there, so no test reads or writes the user's own settings.
const char standInRoot[] = "Software\\TvixTests\\SettingsStoreRoot";

using Box = StoreBox;

// A stored text (code page 1251 for Russian) as the error box shows it, in UTF-8.
std::string Shown(const char* stored) {
    return Utf8(WideText(stored));
}

// The boxes the caller of a store routine shows for its report: one per failure, in order, with
// the texts picked when the routine returned.
std::vector<Box> BoxesOf(const StoreReport& report) {
    // The report argument is evaluated before this body runs, so a routine called inside the
    // BoxesOf(...) expression has already made its choice of language when the texts are fetched
    // here. Changing the language between the routine and this call would make the boxes show the
    // wrong one.
    StoreErrorTexts texts = CurrentErrorTexts();
    std::vector<Box> boxes;
    for (int i = 0; i < report.count; ++i) {
        // Only Read is tested for; any other failure value is shown with the write error text.
        bool read = report.failures[i] == StoreFailure::Read;
        boxes.push_back({Shown(texts.caption), Shown(read ? texts.readError : texts.writeError)});
    }
    return boxes;
}

// The size check is fatal because the loop indexes both vectors by the same number. It leaves only
// this helper: the calling test goes on with its next statement.
void ExpectBoxes(const std::vector<Box>& expected, const std::vector<Box>& reported) {
    ASSERT_EQ(expected.size(), reported.size());
    for (size_t i = 0; i < reported.size(); ++i) {
        EXPECT_EQ(expected[i].caption, reported[i].caption);
        EXPECT_EQ(expected[i].text, reported[i].text);
    }
}

// The member order matters, because the case tables fill this struct by position: in {1, 0, 1, 1,
// 2027, 1, 0, 1} the 2027 is digitOut and the last 1 is panelShown. All members are DWORD, so two
// swapped numbers would still compile.
struct Fields {
    DWORD language, hotKey, showFrame, noSpyOnSelf, digitOut, saveSpyState, controlWindow,
        panelShown;
};

// The initializers must follow the member order of Fields, since they are matched by position and
// not by name.
Fields FieldsOf(const Settings& s) {
    return {s.language, s.hotKey,       s.showFrame,     s.noSpyOnSelf,
            s.digitOut, s.saveSpyState, s.controlWindow, s.panelShown};
}

// Fields are compared one at a time with non-fatal checks, so a failure names the field and the
// remaining ones are still reported.
void ExpectFields(const Fields& expected, const Settings& settings) {
    Fields actual = FieldsOf(settings);
    EXPECT_EQ(expected.language, actual.language);
    EXPECT_EQ(expected.hotKey, actual.hotKey);
    EXPECT_EQ(expected.showFrame, actual.showFrame);
    EXPECT_EQ(expected.noSpyOnSelf, actual.noSpyOnSelf);
    EXPECT_EQ(expected.digitOut, actual.digitOut);
    EXPECT_EQ(expected.saveSpyState, actual.saveSpyState);
    EXPECT_EQ(expected.controlWindow, actual.controlWindow);
    EXPECT_EQ(expected.panelShown, actual.panelShown);
}

// Built-in values: what every field holds when the program is loaded.
const Fields builtIn = {1, 0, 1, 1, 2027, 1, 0, 1};
// What a first start leaves: the built-in values but for the user's own interface language.
const Fields firstStart = {FirstStartLanguage(), 0, 1, 1, 2027, 1, 0, 1};

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(standIn_.Redirect(standInRoot));
        settings = BuiltInSettings();
    }
    void TearDown() override {
        if (SettingsKeyExists()) SetSettingsKeyWritable(true);
    }
    void ExpectStored(const std::vector<std::pair<const char*, DWORD>>& expected) {
        for (const auto& value : expected) {
            DWORD stored = 0xDEADBEEF;
            EXPECT_TRUE(ReadSetting(value.first, &stored)) << value.first;
            EXPECT_EQ(value.second, stored) << value.first;
        }
    }
    StandInUserKey standIn_;
    Settings settings;
};

TEST_F(SettingsStoreTest, RedirectionKeepsTheRealKeyOutOfReach) {
    WriteSettings(FullSettings());
    HKEY real = 0;
    std::string path = std::string(standInRoot) + "\\" + settingsKey;
    RegOverridePredefKey(HKEY_CURRENT_USER, 0);
    LONG found = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &real);
    RegOverridePredefKey(HKEY_CURRENT_USER, standIn_.Root());
    EXPECT_EQ(ERROR_SUCCESS, found);
    if (real) RegCloseKey(real);
}

// One row of the start table. When keyExists is false the values are not written, and an empty
// boxes list means that the load must report no failure.
struct StartCase {
    const char* name;
    bool keyExists;
    std::vector<SettingValue> values;
    Fields before; // the fields when LoadSettings is called
    Fields after;
    std::vector<Box> boxes;
};

// Values that differ from every built-in one, so a field that was read shows it; an override
// replaces the value of its name, or removes it when made with Missing.
std::vector<SettingValue> Unusual(const std::vector<SettingValue>& overrides = {}) {
    // ControlWindow and PanelButtonState are here so that reading them would show: LoadSettings
    // must leave those fields at 0 and 1 although the key holds 2 and 0.
    std::vector<SettingValue> values = {
        Dword("Language", 0),          Dword("StartHookHotKey", 0x0376),
        Dword("SelectionRectFlag", 0), Dword("NoSpyUnderYourself", 0),
        Dword("DigitOut", 2026),       Dword("SaveSpyState", 0),
        Dword("ControlWindow", 2),     Dword("PanelButtonState", 0)};
    return WithOverrides(values, overrides);
}

// The built-in values except for a hot key whose upper half is set, to show which bytes a short
// value replaces: the bytes 75 02 turn 0xABCD0000 into 0xABCD0275.
const Fields highBytes = {1, 0xABCD0000, 1, 1, 2027, 1, 0, 1};

const StartCase startCases[] = {
    {"no key: created, nothing read", false, {}, builtIn, firstStart, {}},
    {"full key: six values read, the panel state not",
     true,
     Unusual(),
     builtIn,
     {0, 0x0376, 0, 0, 2026, 0, 0, 1},
     {}},
    {"full key with SaveSpyState 1",
     true,
     Unusual({Dword("SaveSpyState", 1)}),
     builtIn,
     {0, 0x0376, 0, 0, 2026, 1, 0, 1},
     {}},
    {"no DigitOut, English",
     true,
     Unusual({Missing("DigitOut")}),
     builtIn,
     {0, 0x0376, 0, 0, 2027, 1, 0, 1},
     {englishReadError}},
    {"no DigitOut, Russian",
     true,
     Unusual({Missing("DigitOut"), Dword("Language", 1)}),
     builtIn,
     {1, 0x0376, 0, 0, 2027, 1, 0, 1},
     {russianReadError}},
    {"no DigitOut, language 2 is English",
     true,
     Unusual({Missing("DigitOut"), Dword("Language", 2)}),
     builtIn,
     {2, 0x0376, 0, 0, 2027, 1, 0, 1},
     {englishReadError}},
    {"no Language: nothing read, the box in English",
     true,
     Unusual({Missing("Language")}),
     builtIn,
     builtIn,
     {englishReadError}},
    {"2-byte StartHookHotKey: its low bytes, then the next query fails",
     true,
     Unusual({Raw("StartHookHotKey", REG_BINARY, {0x75, 0x02})}),
     highBytes,
     {0, 0xABCD0275, 1, 1, 2027, 1, 0, 1},
     {englishReadError}},
    {"8-byte NoSpyUnderYourself fails and is not read",
     true,
     Unusual({Raw("NoSpyUnderYourself", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0})}),
     builtIn,
     {0, 0x0376, 0, 1, 2027, 1, 0, 1},
     {englishReadError}},
    {"4-byte REG_BINARY DigitOut is read as its raw bytes",
     true,
     Unusual({Raw("DigitOut", REG_BINARY, {0xEA, 0x07, 0, 0})}),
     builtIn,
     {0, 0x0376, 0, 0, 2026, 0, 0, 1},
     {}},
    {"REG_SZ of 2 bytes: its bytes, the field's other bytes kept, then the next query fails",
     true,
     Unusual({Raw("SelectionRectFlag", REG_SZ, {'7', 0})}),
     {1, 0, 0x11223344, 1, 2027, 1, 0, 1},
     {0, 0x0376, 0x11220037, 1, 2027, 1, 0, 1},
     {englishReadError}},
};

TEST_F(SettingsStoreTest, LoadSettingsInEveryStartState) {
    for (const StartCase& c : startCases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeA(HKEY_CURRENT_USER, settingsKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
        if (c.keyExists) WriteSettings(c.values);
        const std::vector<SettingValue> written = SnapshotSettings();
        settings = BuiltInSettings();
        Fields b = c.before;
        Settings& s = settings;
        s.language = b.language, s.hotKey = b.hotKey, s.showFrame = b.showFrame;
        s.noSpyOnSelf = b.noSpyOnSelf, s.digitOut = b.digitOut, s.saveSpyState = b.saveSpyState;

        ExpectBoxes(c.boxes, BoxesOf(LoadSettings(settings)));
        ExpectFields(c.after, settings);
        if (!c.keyExists) {
            // The first start writes all eight values it holds.
            ExpectStored({{"Language", FirstStartLanguage()},
                          {"StartHookHotKey", 0},
                          {"SelectionRectFlag", 1},
                          {"NoSpyUnderYourself", 1},
                          {"DigitOut", 2027},
                          {"SaveSpyState", 1},
                          {"ControlWindow", 0},
                          {"PanelButtonState", 1}});
            EXPECT_EQ(8u, SnapshotSettings().size());
            EXPECT_EQ(englishReadError.caption, Shown(CurrentErrorTexts().caption));
        } else {
            // Reading never writes: the key is as it was, every value's name, type and bytes.
            std::vector<SettingValue> now = SnapshotSettings();
            EXPECT_EQ(c.values.size(), now.size());
            EXPECT_EQ("", SettingsDifference(written, now));
        }
    }
}

TEST_F(SettingsStoreTest, TheFirstStartTakesRussianOnlyForARussianInterface) {
    struct Case {
        LANGID language;
        DWORD expected;
    };
    const Case cases[] = {
        {MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), 1},
        {MAKELANGID(LANG_RUSSIAN, SUBLANG_NEUTRAL), 1},
        {0x0819, 1}, // Russian (Moldova)
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), 0},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), 0},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), 0},
        {MAKELANGID(LANG_UKRAINIAN, SUBLANG_UKRAINIAN_UKRAINE), 0},
        {MAKELANGID(LANG_BELARUSIAN, SUBLANG_BELARUSIAN_BELARUS), 0},
        {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), 0},
        {0xFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(c.expected, LanguageForUserInterface(c.language));
    }
}

// Where no key can be made, nothing keeps a choice: the built-in Russian stays, and the start
// tells in English that the parameters cannot be read.
TEST_F(SettingsStoreTest, AKeyThatCannotBeMadeKeepsTheBuiltInLanguage) {
    ASSERT_TRUE(SetSettingsKeyCreatable(false));
    StoreReport report = LoadSettings(settings);
    SetSettingsKeyCreatable(true);
    ExpectBoxes({englishReadError}, BoxesOf(report));
    ExpectFields(builtIn, settings);
    EXPECT_FALSE(SettingsKeyExists());
}

TEST_F(SettingsStoreTest, ErrorTextsFollowTheLanguage) {
    struct Case {
        DWORD language;
        const Box& write;
        const Box& read;
    };
    // Only 1 selects Russian; 0, 2 and the largest DWORD all give English, so an out-of-range
    // language still has texts.
    const Case cases[] = {{1, russianWriteError, russianReadError},
                          {0, englishWriteError, englishReadError},
                          {2, englishWriteError, englishReadError},
                          {0xFFFFFFFF, englishWriteError, englishReadError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetErrorTexts(c.language);
        EXPECT_EQ(c.read.caption, Shown(CurrentErrorTexts().caption));
        EXPECT_EQ(c.write.text, Shown(CurrentErrorTexts().writeError));
        EXPECT_EQ(c.read.text, Shown(CurrentErrorTexts().readError));
    }
    // A grave accent, not an apostrophe.
    EXPECT_EQ('`', englishReadError.text[3]);
}

TEST_F(SettingsStoreTest, SaveSettingsWritesAllEightAsDwords) {
    // Creates the key without values, because SaveSettings does not create a missing key.
    WriteSettings({});
    Settings& s = settings;
    // Numbers such as 7, 5 and 9 show that fields are stored as they are, without being reduced to
    // 0 or 1.
    s.language = 7, s.hotKey = 0x0A75, s.showFrame = 0, s.noSpyOnSelf = 5;
    s.digitOut = 2026, s.saveSpyState = 9, s.controlWindow = 2, s.panelShown = 0;
    // With a null key SaveSettings has to open the settings key itself; the next test passes an
    // open one.
    ExpectBoxes({}, BoxesOf(SaveSettings(0, settings)));
    ExpectStored({{"Language", 7},
                  {"StartHookHotKey", 0x0A75},
                  {"SelectionRectFlag", 0},
                  {"NoSpyUnderYourself", 5},
                  {"DigitOut", 2026},
                  {"SaveSpyState", 9},
                  {"ControlWindow", 2},
                  {"PanelButtonState", 0}});
    // The check above compares numbers only; the raw snapshot shows each value's type and size.
    for (const SettingValue& v : SnapshotSettings()) {
        EXPECT_EQ((DWORD)REG_DWORD, v.type) << v.name;
        EXPECT_EQ(4u, v.bytes.size()) << v.name;
    }
}

TEST_F(SettingsStoreTest, SaveSettingsLeavesTheCallersKeyOpen) {
    WriteSettings({});
    HKEY key = 0;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ | KEY_WRITE, &key));
    settings.language = 0;
    ExpectBoxes({}, BoxesOf(SaveSettings(key, settings)));
    // 99 is neither the saved language nor the built-in one, so a query that fills nothing cannot
    // look like the expected 0.
    DWORD probe = 42, language = 99, size = sizeof language;
    // Writing and querying through the same handle after the save proves that SaveSettings did not
    // close it.
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Probe", 0, REG_DWORD, (BYTE*)&probe, 4));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Language", 0, 0, (BYTE*)&language, &size));
    EXPECT_EQ(0u, language);
    RegCloseKey(key);
}

TEST_F(SettingsStoreTest, PanelStateIsReadAndWrittenAlone) {
    WriteSettings(Unusual({Dword("ControlWindow", 1), Dword("PanelButtonState", 0)}));
    ExpectBoxes({}, BoxesOf(LoadPanelState(settings)));
    EXPECT_EQ(1u, settings.controlWindow);
    EXPECT_EQ(0u, settings.panelShown);
    EXPECT_EQ(1u, settings.language); // nothing else is read

    // Language 5 exists only in memory. The key must still hold 0 afterwards, which shows that the
    // save touches just the two panel values.
    settings.controlWindow = 2, settings.panelShown = 1, settings.language = 5;
    ExpectBoxes({}, BoxesOf(SavePanelState(settings)));
    ExpectStored({{"ControlWindow", 2}, {"PanelButtonState", 1}, {"Language", 0}});
}

TEST_F(SettingsStoreTest, PanelStateFailures) {
    struct Case {
        const char* name;
        bool keyExists;
        std::vector<SettingValue> values;
        DWORD controlWindow, panelShown;
    };
    // ControlWindow is read first, and its failure stops the load: in the second row the stored
    // PanelButtonState 0 is not taken over and panelShown stays 1. In the third row the bytes 2
    // and 0 do reach controlWindow before the next query fails.
    const Case cases[] = {
        {"no key", false, {}, 0, 1},
        {"no ControlWindow", true, {Dword("PanelButtonState", 0)}, 0, 1},
        {"2-byte ControlWindow: the 4-byte PanelButtonState fails",
         true,
         {Raw("ControlWindow", REG_BINARY, {2, 0}), Dword("PanelButtonState", 0)},
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegDeleteTreeA(HKEY_CURRENT_USER, settingsKey);
        RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
        if (c.keyExists) WriteSettings(c.values);
        settings = BuiltInSettings();
        // The error texts are state shared by the whole process, and LoadPanelState reports in
        // whichever language is in effect, so each case sets English first.
        SetErrorTexts(0);
        ExpectBoxes({englishReadError}, BoxesOf(LoadPanelState(settings)));
        EXPECT_EQ(c.controlWindow, settings.controlWindow);
        EXPECT_EQ(c.panelShown, settings.panelShown);
    }
    // Without a key, writing the panel state fails too: nothing creates the key but LoadSettings.
    RegDeleteTreeA(HKEY_CURRENT_USER, settingsKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
    SetErrorTexts(1);
    ExpectBoxes({russianWriteError}, BoxesOf(SavePanelState(settings)));
    ExpectBoxes({russianWriteError}, BoxesOf(SaveSettings(0, settings)));
    EXPECT_FALSE(SettingsKeyExists());
}

// Wine honours a key's access list, so the key is made readable but not writable for real.
TEST_F(SettingsStoreTest, AKeyThatCannotBeWritten) {
    // Written while the key is still writable. Its Language is 1, so an English box from the load
    // below shows that the stored language was not reached.
    WriteSettings(Unusual({Dword("Language", 1)}));
    ASSERT_TRUE(SetSettingsKeyWritable(false));
    HKEY probe = 0;
    // Confirms that the denial really takes effect for this process; otherwise the failures
    // expected below would prove nothing.
    ASSERT_EQ(ERROR_ACCESS_DENIED,
              RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_WRITE, &probe));

    // Asking for read and write access fails: the box in English, nothing read.
    ExpectBoxes({englishReadError}, BoxesOf(LoadSettings(settings)));
    ExpectFields(builtIn, settings);

    // The failed load left the texts in English. They are set to Russian while settings.language
    // becomes 0, which shows that a save reports in the language in effect and not in the one
    // being saved.
    SetErrorTexts(1);
    settings.language = 0;
    ExpectBoxes({russianWriteError}, BoxesOf(SaveSettings(0, settings)));
    ExpectBoxes({russianWriteError}, BoxesOf(SavePanelState(settings)));
    // A key handle that allows reading only: the first value cannot be set, one box.
    HKEY readOnly = 0;
    // Read access is still granted, so this open succeeds and the failure moves from opening the
    // key to setting a value.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &readOnly));
    ExpectBoxes({russianWriteError}, BoxesOf(SaveSettings(readOnly, settings)));
    RegCloseKey(readOnly);
    // The panel state only needs reading.
    ExpectBoxes({}, BoxesOf(LoadPanelState(settings)));
    // 2 and 0 come from the key; the fields held the built-in 0 and 1 until this load.
    EXPECT_EQ(2u, settings.controlWindow);
    EXPECT_EQ(0u, settings.panelShown);

    ASSERT_TRUE(SetSettingsKeyWritable(true));
    // The refused saves carried language 0, digitOut 2027 and controlWindow 0, so the original 1,
    // 2026 and 2 show that none of them got through.
    ExpectStored({{"Language", 1}, {"DigitOut", 2026}, {"ControlWindow", 2}});
}

} // namespace
