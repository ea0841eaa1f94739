// A first start in the user's own interface language, run once for each language the rig gives
// the user (English, Russian, German): the language Tvix shows and keeps, and a later start that
// reads a changed stored value and keeps it.
#include "res/resource.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/ControlInput.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/OptionsDriver.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <future>

using namespace tvixtest;

namespace {

// What the rig gives: the interface language Windows reports for this user, and the "Language"
// a first start must then keep.
struct RigLanguage {
    LANGID userInterface;
    DWORD expected;
};

bool ReadRig(RigLanguage* rig) {
    const char* ui = std::getenv("TVIX_TEST_UI_LANGUAGE");
    const char* expected = std::getenv("TVIX_TEST_FIRST_LANGUAGE");
    if (!ui || !expected) return false;
    rig->userInterface = (LANGID)std::strtoul(ui, nullptr, 0);
    rig->expected = (DWORD)std::strtoul(expected, nullptr, 0);
    return true;
}

// The labels a user reads first, in the language the interface shows.
bool ShowsRussian(const Tvix& tvix) {
    return tvix.Text(IDC_OPTIONS) == "Оп&ции" && tvix.Text(IDC_EXIT) == "В&ыход" &&
           tvix.Text(IDC_HOOK) == "&Остановить";
}
bool ShowsEnglish(const Tvix& tvix) {
    return tvix.Text(IDC_OPTIONS) == "&Options" && tvix.Text(IDC_EXIT) == "&Exit" &&
           tvix.Text(IDC_HOOK) == "&Unhook";
}

// The key holds exactly these values, each of its name, type and bytes.
void ExpectKeyHolds(const std::vector<SettingValue>& expected) {
    std::vector<SettingValue> key = SnapshotSettings();
    EXPECT_EQ(expected.size(), key.size());
    for (const SettingValue& e : expected) {
        SCOPED_TRACE(e.name);
        auto found = std::find_if(key.begin(), key.end(),
                                  [&](const SettingValue& v) { return v.name == e.name; });
        ASSERT_TRUE(found != key.end());
        EXPECT_EQ(e.type, found->type);
        EXPECT_EQ(e.bytes, found->bytes);
    }
}

// The entry the Options dialog's language box shows selected.
int LanguagePicked(const Tvix& tvix) {
    HWND options = OpenOptionsByMessage(tvix);
    EXPECT_TRUE(options);
    if (!options) return -2;
    int picked = (int)SendBounded(GetDlgItem(options, IDC_OPT_LANGUAGE), CB_GETCURSEL);
    EXPECT_TRUE(PostClickClosing(options, IDC_OPT_CANCEL));
    return picked;
}

void ExpectShows(DWORD language, const Tvix& tvix) {
    if (language == 1)
        EXPECT_TRUE(ShowsRussian(tvix)) << tvix.Text(IDC_OPTIONS);
    else
        EXPECT_TRUE(ShowsEnglish(tvix)) << tvix.Text(IDC_OPTIONS);
    EXPECT_EQ((int)language, LanguagePicked(tvix));
}

TEST(FirstStartTest, TakesTheUsersLanguageAndLaterStartsReadTheStoredOne) {
    RigLanguage rig;
    ASSERT_TRUE(ReadRig(&rig)) << "run by ctest, which sets the user's language";
    // The rig really gives this user that language (Wine takes it from LC_ALL).
    ASSERT_EQ(rig.userInterface, GetUserDefaultUILanguage());

    Tvix tvix;
    ASSERT_TRUE(tvix.Start()); // no key: a first start
    ExpectShows(rig.expected, tvix);
    // The new key holds the language shown, the other seven built-in values as ever.
    ExpectKeyHolds(FullSettings({Dword("Language", rig.expected)}));
    ASSERT_TRUE(tvix.ExitWithButton());
    DWORD stored = 99;
    EXPECT_TRUE(ReadSetting("Language", &stored));
    EXPECT_EQ(rig.expected, stored);

    // The user picks the other language in the registry: later starts read and keep it, whatever
    // the interface language of Windows.
    const DWORD other = 1 - rig.expected;
    std::vector<SettingValue> changed = SnapshotSettings();
    changed = WithOverrides(changed, {Dword("Language", other)});
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(start == 0 ? tvix.Start(&changed) : tvix.StartWithKeyAsIs());
        ExpectShows(other, tvix);
        ASSERT_TRUE(tvix.ExitWithButton());
        stored = 99;
        EXPECT_TRUE(ReadSetting("Language", &stored));
        EXPECT_EQ(other, stored);
    }
}

// Where no key can be made, no choice can be kept: the built-in Russian stays whatever the
// user's language. The start tells that the settings cannot be read, in English, and the panel
// state's reading then tells it again in the language now in force; the exit that it cannot
// write.
TEST(FirstStartTest, WhereNoKeyCanBeMadeTheBuiltInLanguageStays) {
    // Whatever happens, the key can be made again once Tvix has ended.
    struct MakeableAgain {
        ~MakeableAgain() { SetSettingsKeyCreatable(true); }
    } makeableAgain;
    ASSERT_TRUE(SetSettingsKeyCreatable(false));
    Tvix tvix;
    auto started = std::async(std::launch::async, [&] { return tvix.StartWithKeyAsIs(); });
    SeenBox box[2];
    for (SeenBox& b : box)
        EXPECT_TRUE(TakeMessageBox(0, &b, 8000));
    EXPECT_TRUE(started.get());
    EXPECT_EQ(englishReadError.caption, box[0].caption);
    EXPECT_EQ(englishReadError.text, box[0].text);
    EXPECT_EQ(russianReadError.caption, box[1].caption);
    EXPECT_EQ(russianReadError.text, box[1].text);
    EXPECT_TRUE(ShowsRussian(tvix)) << tvix.Text(IDC_OPTIONS);

    tvix.PressExit();
    EXPECT_TRUE(TakeMessageBox(tvix.Id(), &box[0]));
    EXPECT_EQ(russianWriteError.caption, box[0].caption);
    EXPECT_EQ(russianWriteError.text, box[0].text);
    EXPECT_TRUE(tvix.Process().WaitExit(5000));
    EXPECT_FALSE(SettingsKeyExists());
}

} // namespace
