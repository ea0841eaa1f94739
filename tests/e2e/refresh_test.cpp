// The pages as a user reads them while moving over windows of another process whose properties
// are known, in both number notations.
#include "res/resource.h"
#include "tests/fixture/PagesProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace tvixtest;

namespace {

// Runs Tvix against windows of a separate fixture process and compares what its page controls show
// with what is known of those windows. Expected values come from constants, from commands the
// fixture answers and from window queries. Both tests loop over the notation table: start Tvix
// with that notation, spy on the window, read the controls, close Tvix. The fixture stays up
// through both passes, so values read before a loop must still hold in its second pass.
std::set<std::string> SelectedNames(HWND list) {
    std::vector<std::wstring> items = ListItems(list);
    std::set<std::string> names;
    // The indices refer to the list read above, so the items must not change between the two
    // queries. Names are narrowed character by character, which keeps ASCII names such as
    // WS_VISIBLE intact.
    for (int i : SelectedItems(list))
        names.insert(std::string(items[i].begin(), items[i].end()));
    return names;
}

// One row drives one pass of a test: the setting to start with and the expected spellings.
struct Notation {
    const char* name;
    DWORD digitOut;
    // Formats values known only at run time, such as handles, ids and style words; the fixed words
    // are spelled out below.
    std::string (*number)(DWORD);
    // The known words as the pages must write them.
    const char* userData;
    const char* extraWord;
    const char* classWord;
    // 0x20a is CS_NOCLOSE 0x200 + CS_DBLCLKS 0x8 + CS_HREDRAW 0x2, the same three names the class
    // style list must have selected.
    const char* classStyle;
    const char* zero;
};

// Both rows spell the same numbers: 0x5a5a0001 is 23130 * 65536 + 1 = 1515847681. Hexadecimal
// words carry no leading zeros, so 0xbadf00d has seven digits.
const Notation notations[] = {
    {"hexadecimal", IDC_OPT_HEX, HexText, "0x5a5a0001", "0x1234abcd", "0xbadf00d", "0x20a", "0x0"},
    {"decimal", IDC_OPT_DECIMAL, DecimalText, "1515847681", "305441741", "195948557", "522", "0"},
};

class RefreshTest : public ::testing::Test {
  protected:
    // A failure here skips the test body, but TearDown still runs.
    void SetUp() override { ASSERT_TRUE(fixture.Start("pages_props")); }
    // Also runs after a pass that has closed Tvix itself, so Close must succeed then too.
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }
    Fixture fixture;
    Tvix tvix;
};

TEST_F(RefreshTest, EveryFieldOfTheThreePagesShowsTheWindowUnderTheCursor) {
    HWND main = fixture.Window(PagesMain);
    ASSERT_TRUE(main);
    const DWORD thread = (DWORD)fixture.Command(PagesThreadId);
    const DWORD process = (DWORD)fixture.Command(PagesProcessId);
    // Confirms that the id the window's process reports is that of the process started here.
    ASSERT_EQ(fixture.Id(), process);
    // What another process reads as the window procedure (Wine gives other processes 0).
    const DWORD procedure = (DWORD)GetWindowLongA(main, GWL_WNDPROC);
    const RECT window = WindowRect(main), client = ClientRect(main);
    std::string text;
    for (int i = 0; i < 127; ++i)
        text += PagesMainTextChar(i);

    for (const Notation& n : notations) {
        SCOPED_TRACE(n.name);
        ASSERT_TRUE(tvix.StartEnglish({Dword("DigitOut", n.digitOut)}));
        ASSERT_TRUE(SpyOn(tvix, main));

        // Interface page: the text cut to 127 characters, sizes and position, the style words.
        EXPECT_EQ(text, tvix.Text(IDC_WINDOW_TEXT));
        // Sizes and positions are expected in plain decimal in both notations, hence to_string and
        // not n.number.
        EXPECT_EQ(std::to_string(window.right - window.left), tvix.Text(IDC_WIDTH));
        EXPECT_EQ(std::to_string(window.bottom - window.top), tvix.Text(IDC_HEIGHT));
        EXPECT_EQ(std::to_string(window.left), tvix.Text(IDC_POS_X));
        EXPECT_EQ(std::to_string(window.top), tvix.Text(IDC_POS_Y));
        // A client rectangle starts at 0,0, so its right and bottom are the width and height.
        EXPECT_EQ(std::to_string(client.right), tvix.Text(IDC_CLIENT_WIDTH));
        EXPECT_EQ(std::to_string(client.bottom), tvix.Text(IDC_CLIENT_HEIGHT));
        const DWORD style = (DWORD)fixture.Command(PagesStyle, PagesMain);
        EXPECT_EQ(n.number(style), tvix.Text(IDC_STYLE_WORD));
        std::set<std::string> styles = SelectedNames(tvix.Control(IDC_STYLE_LIST));
        EXPECT_TRUE(styles.count("WS_VISIBLE") && styles.count("WS_SYSMENU") &&
                    styles.count("WS_THICKFRAME"));
        // Fails if either name is selected: an overlapped window has neither bit.
        EXPECT_FALSE(styles.count("WS_CHILD") || styles.count("WS_POPUP"));

        // Inside page, filled although hidden.
        EXPECT_EQ(n.number((DWORD)(DWORD_PTR)main), tvix.Text(IDC_HANDLE));
        EXPECT_EQ(n.number(procedure), tvix.Text(IDC_WNDPROC));
        EXPECT_EQ(n.number(thread), tvix.Text(IDC_THREAD_ID));
        EXPECT_EQ(n.number(process), tvix.Text(IDC_PROCESS_ID));
        EXPECT_EQ(n.userData, tvix.Text(IDC_USERDATA));
        EXPECT_EQ(n.extraWord, tvix.Text(IDC_EXTRA_WORD));
        EXPECT_EQ(std::to_string(pagesMainWindowExtra), tvix.Text(IDC_EXTRA_SIZE));
        EXPECT_EQ("R: 20; G: 180; B: 60;", tvix.Text(IDC_COLOR));

        // Class page, filled although hidden.
        EXPECT_EQ("TvixPagesProps", tvix.Text(IDC_CLASS_NAME));
        EXPECT_EQ(n.classWord, tvix.Text(IDC_CLASS_EXTRA_WORD));
        EXPECT_EQ(std::to_string(pagesMainClassExtra), tvix.Text(IDC_CLASS_EXTRA_SIZE));
        EXPECT_EQ(n.classStyle, tvix.Text(IDC_CLASS_STYLE_WORD));
        // Compares whole sets, so an extra selected name fails too, unlike the window style check
        // above.
        EXPECT_EQ((std::set<std::string>{"CS_DBLCLKS", "CS_HREDRAW", "CS_NOCLOSE"}),
                  SelectedNames(tvix.Control(IDC_CLASS_STYLE_LIST)));

        // A control's parent is its page, so the three parents tell which page is in front.
        HWND interfacePage = GetParent(tvix.Control(IDC_WINDOW_TEXT));
        EXPECT_TRUE(IsWindowVisible(interfacePage));
        EXPECT_FALSE(IsWindowVisible(GetParent(tvix.Control(IDC_HANDLE))));
        EXPECT_FALSE(IsWindowVisible(GetParent(tvix.Control(IDC_CLASS_NAME))));
        ASSERT_TRUE(tvix.Close());
    }
}

TEST_F(RefreshTest, APopUpLeftOfTheScreenShowsANegativeXAndItsStyleInEitherNotation) {
    HWND popup = fixture.Window(PagesPopup);
    ASSERT_TRUE(popup);
    const DWORD style = (DWORD)fixture.Command(PagesStyle, PagesPopup);
    // WS_POPUP is the top bit, 0x80000000, which the sign check below depends on.
    ASSERT_TRUE(style & WS_POPUP);

    for (const Notation& n : notations) {
        SCOPED_TRACE(n.name);
        ASSERT_TRUE(tvix.StartEnglish({Dword("DigitOut", n.digitOut)}));
        // Right of the spy's dialog, over the part of the pop-up that is on the screen.
        ASSERT_TRUE(
            SpyOn(tvix, popup, POINT{520, (pagesPopupRect.top + pagesPopupRect.bottom) / 2}));

        EXPECT_EQ(std::to_string(pagesPopupRect.left), tvix.Text(IDC_POS_X));
        EXPECT_EQ(std::to_string(pagesPopupRect.right - pagesPopupRect.left), tvix.Text(IDC_WIDTH));
        const std::string word = tvix.Text(IDC_STYLE_WORD);
        EXPECT_EQ(n.number(style), word);
        // Decimal words are signed 32-bit: with the top bit set, 0x90000000 would read
        // -1879048192. Hexadecimal shows the same bits without a sign.
        if (n.digitOut == IDC_OPT_DECIMAL) {
            EXPECT_EQ('-', word[0]);
        } else {
            // The search starts at 2 to skip the "0x" prefix; the rest must be lower-case digits.
            EXPECT_EQ(std::string::npos, word.find_first_not_of("0123456789abcdef", 2)) << word;
            EXPECT_EQ(0u, word.find("0x"));
        }
        // No extended style, no user data, no extra memory: the word 0 in the notation.
        EXPECT_EQ(n.zero, tvix.Text(IDC_EXSTYLE_WORD));
        EXPECT_EQ(n.zero, tvix.Text(IDC_USERDATA));
        EXPECT_EQ(n.zero, tvix.Text(IDC_EXTRA_WORD));
        // A byte count, so it is "0" even in the hexadecimal pass, where the words read "0x0".
        EXPECT_EQ("0", tvix.Text(IDC_EXTRA_SIZE));
        EXPECT_EQ(n.zero, tvix.Text(IDC_CLASS_EXTRA_WORD));
        ASSERT_TRUE(tvix.Close());
    }
}

} // namespace
