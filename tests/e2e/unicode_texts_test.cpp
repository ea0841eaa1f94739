// Texts in every script between Tvix and a target of another process, under the rig's Western
// code page: titles in Greek, Cyrillic, CJK and an emoji shown exactly, a long title cut to whole
// characters, a class named in Cyrillic shown and probed, and a Cyrillic letter typed into the
// window-text field of a frozen target.
#include "res/resource.h"
#include "tests/fixture/UnicodeProtocol.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Keyboard.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include <gtest/gtest.h>
#include <string>

using namespace tvixtest;

namespace {

class UnicodeTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("unicode_texts"));
        ASSERT_TRUE(tvix.StartEnglish());
    }
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }

    Fixture fixture;
    Tvix tvix;
};

// Not one of these titles fits code page 1252: read through the ANSI forms they showed as
// question marks.
TEST_F(UnicodeTextsTest, TitlesInEveryScriptShowExactlyCutToWholeCharacters) {
    struct Case {
        int role;
        std::wstring shown;
    };
    const Case cases[] = {
        {UnicodeMixed, unicodeMixedTitle},
        // At most 127 characters show; the 127th is half a pair, so 126 do.
        {UnicodeHalfPairAt127, UnicodeLongTitle(unicodeHalfPairBefore).substr(0, 126)},
        {UnicodeWholePairAt127, UnicodeLongTitle(unicodeWholePairBefore).substr(0, 127)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        ASSERT_TRUE(SpyOn(tvix, fixture.Window(c.role)));
        EXPECT_EQ(Utf8(c.shown), tvix.Text(IDC_WINDOW_TEXT));
    }
}

// The probe is made by the class's own name: read or made through the ANSI forms, the name came
// out as question marks, no window could be made and the answer was -1.
TEST_F(UnicodeTextsTest, AClassNamedInCyrillicIsShownAndProbed) {
    struct Case {
        int role;
        int box;
    };
    // The subclassed one first: the plain one's 0 is then an answer, not the previous value.
    const Case cases[] = {{UnicodeClassSubclassed, BST_CHECKED},
                          {UnicodeClassPlain, BST_UNCHECKED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        ASSERT_TRUE(SpyOn(tvix, fixture.Window(c.role)));
        EXPECT_EQ(Utf8(unicodeClassName), tvix.Text(IDC_CLASS_NAME));
        EXPECT_TRUE(WaitFor([&] { return CheckState(tvix.Control(IDC_SUBCLASSED)) == c.box; }))
            << CheckState(tvix.Control(IDC_SUBCLASSED));
    }
}

// The field gives the target its whole text back with the letter: the other scripts and the
// emoji survive the round trip.
TEST_F(UnicodeTextsTest, ACyrillicLetterTypedRetitlesAFrozenTargetExactly) {
    HWND target = fixture.Window(UnicodeMixed);
    ASSERT_TRUE(SpyOn(tvix, target));
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Hook"));
    ASSERT_TRUE(ClickToFocus(tvix.Control(IDC_WINDOW_TEXT)));
    PressKey(VK_END);
    const std::wstring zhe = L"\u0416";
    TypeCharacters(zhe);
    const std::string expected = Utf8(unicodeMixedTitle + zhe);
    EXPECT_TRUE(WaitFor([&] { return WindowText(target) == expected; })) << WindowText(target);
    EXPECT_EQ(expected, tvix.Text(IDC_WINDOW_TEXT));
}

} // namespace
