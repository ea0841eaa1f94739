// The Process page as a user reads it: the program, path, process and parent of the window under
// the cursor, its bitness and DPI, in both languages and notations; a window destroyed while shown
// gives reasons in every field and the next window its values, one that cannot be opened says
// access is denied; an app frame host's window names the program of the content another process
// puts into it.
#include "res/resource.h"
#include "tests/fixture/ProcessProtocol.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/Paths.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <cctype>
#include <string>

using namespace tvixtest;

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = (char)std::tolower((unsigned char)c);
    return text;
}

// The path as Windows spells it, without "..", in lower case (Wine keeps the case it was given).
std::string FullPathLower(const std::string& path) {
    char full[MAX_PATH] = "";
    GetFullPathNameA(path.c_str(), MAX_PATH, full, 0);
    return Lower(full);
}

bool ReadOnly(HWND field) {
    return (GetWindowLongA(field, GWL_STYLE) & ES_READONLY) != 0;
}

struct Language {
    const char* name;
    DWORD language;
    DWORD digitOut;
    std::string (*number)(DWORD);
    std::wstring bits32, unaware, perMonitor, perMonitorV2, notHosted, gone;
};

const Language languages[] = {
    {"English, hexadecimal", 0, IDC_OPT_HEX, HexText, L"32-bit", L"unaware", L"per monitor",
     L"per monitor v2", L"(not an app frame host's window)", L"(window is gone)"},
    {"Russian, decimal", 1, IDC_OPT_DECIMAL, DecimalText, L"32-разрядный", L"не учитывает",
     L"по мониторам", L"по мониторам v2", L"(не окно в рамке приложения)", L"(окна больше нет)"},
};

class ProcessPageTest : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }

    bool StartTvix(const Language& l) {
        const std::vector<SettingValue> settings =
            FullSettings({Dword("Language", l.language), Dword("DigitOut", l.digitOut)});
        return tvix.Start(&settings);
    }
    // Waits until the field reads the text; the field's last text when it never does.
    ::testing::AssertionResult Reads(int field, const std::string& text) {
        if (WaitFor([&] { return tvix.Text(field) == text; }, 5000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << field << " reads \"" << tvix.Text(field) << "\", not \"" << text << "\"";
    }
    ::testing::AssertionResult Reads(int field, const std::wstring& text) {
        return Reads(field, Utf8(text));
    }

    Fixture fixture;
    Tvix tvix;
};

TEST_F(ProcessPageTest, TheWindowsProgramProcessParentBitnessAndDpiShowInEitherLanguage) {
    ASSERT_TRUE(fixture.Start("process_windows"));
    const std::string path = FullPathLower(FixtureExePath());
    for (const Language& l : languages) {
        SCOPED_TRACE(l.name);
        ASSERT_TRUE(StartTvix(l));
        HWND main = fixture.Window(ProcessMain);
        ASSERT_TRUE(SpyOn(tvix, main));
        SelectTab(tvix, 3);
        MoveCursorSteadily(CenterOf(main).x, CenterOf(main).y);
        EXPECT_TRUE(WaitFor([&] { return Lower(tvix.Text(IDC_PROGRAM)) == "tvix_fixture.exe"; }))
            << tvix.Text(IDC_PROGRAM);
        EXPECT_EQ(path, Lower(tvix.Text(IDC_PROGRAM_PATH)));
        EXPECT_TRUE(Reads(IDC_PR_PROCESS_ID, l.number(fixture.Id())));
        EXPECT_TRUE(Reads(IDC_PARENT_ID, l.number(GetCurrentProcessId())));
        EXPECT_TRUE(Reads(IDC_BITNESS, l.bits32));
        // Wine 8 gives every window of another process the same awareness (the names of each
        // are proven with the sources replaced): one of the four names.
        EXPECT_TRUE(WaitFor([&] {
            std::string shown = tvix.Text(IDC_DPI_AWARENESS);
            for (const std::wstring* name : {&l.unaware, &l.perMonitor, &l.perMonitorV2})
                if (shown == Utf8(*name)) return true;
            return false;
        })) << tvix.Text(IDC_DPI_AWARENESS);
        EXPECT_TRUE(
            Reads(IDC_WINDOW_DPI, std::to_string(fixture.Command(ProcessWindowDpi, ProcessMain))));
        EXPECT_TRUE(Reads(IDC_MONITOR_DPI, std::to_string(ScreenDpi())));
        EXPECT_TRUE(Reads(IDC_CONTENT_PROGRAM, l.notHosted));
        // Wine runs every program at one level; it shows a level's name and an answer.
        EXPECT_FALSE(tvix.Text(IDC_INTEGRITY).empty());
        EXPECT_NE('(', tvix.Text(IDC_INTEGRITY)[0]) << tvix.Text(IDC_INTEGRITY);
        EXPECT_NE('(', tvix.Text(IDC_ELEVATED)[0]) << tvix.Text(IDC_ELEVATED);

        // A window whose thread is per-monitor aware, at the DPI its own process reads.
        HWND aware = fixture.Window(ProcessAware);
        MoveCursorSteadily(CenterOf(aware).x, CenterOf(aware).y);
        EXPECT_TRUE(
            Reads(IDC_WINDOW_DPI, std::to_string(fixture.Command(ProcessWindowDpi, ProcessAware))));
        ASSERT_TRUE(tvix.Close());
    }
}

TEST_F(ProcessPageTest, AWindowDestroyedWhileShownGivesReasonsAndTheNextWindowItsValues) {
    ASSERT_TRUE(fixture.Start("process_windows"));
    const Language& l = languages[0];
    ASSERT_TRUE(StartTvix(l));
    HWND doomed = fixture.Window(ProcessDoomed), main = fixture.Window(ProcessMain);
    ASSERT_TRUE(SpyOn(tvix, doomed));
    SelectTab(tvix, 3);
    ASSERT_TRUE(SpyOn(tvix, doomed));
    ASSERT_TRUE(Reads(IDC_PR_PROCESS_ID, l.number(fixture.Id())));
    // Frozen on it, it goes; a move over another window of its process refreshes it.
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Hook"));
    ASSERT_EQ(1, fixture.Command(ProcessDestroyDoomed));
    ASSERT_FALSE(IsWindow(doomed));
    MoveCursorSteadily(CenterOf(main).x, CenterOf(main).y);
    for (int field : {IDC_PROGRAM,         IDC_PROGRAM_PATH, IDC_PR_PROCESS_ID,   IDC_PARENT_ID,
                      IDC_BITNESS,         IDC_INTEGRITY,    IDC_ELEVATED,        IDC_WINDOW_DPI,
                      IDC_DPI_AWARENESS,   IDC_MONITOR_DPI,  IDC_CONTENT_PROGRAM, IDC_WINDOW_TEXT,
                      IDC_WIDTH,           IDC_POS_X,        IDC_STYLE_WORD,      IDC_WNDPROC,
                      IDC_THREAD_ID,       IDC_PROCESS_ID,   IDC_USERDATA,        IDC_CLASS_NAME,
                      IDC_CLASS_STYLE_WORD})
        EXPECT_TRUE(Reads(field, l.gone));
    EXPECT_EQ(HandleText(doomed), tvix.Text(IDC_HANDLE));
    for (int field : {IDC_WINDOW_TEXT, IDC_WIDTH, IDC_HEIGHT, IDC_POS_X, IDC_POS_Y, IDC_USERDATA})
        EXPECT_TRUE(ReadOnly(tvix.Control(field))) << field;
    EXPECT_FALSE(IsWindowEnabled(tvix.Control(IDC_STYLE_LIST)));

    // Spying again, the next window shows its values, and its fields take edits again.
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Unhook"));
    ASSERT_TRUE(SpyOn(tvix, main, POINT{CenterOf(main).x + 10, CenterOf(main).y}));
    EXPECT_TRUE(Reads(IDC_PR_PROCESS_ID, l.number(fixture.Id())));
    EXPECT_EQ("tvix_fixture.exe", Lower(tvix.Text(IDC_PROGRAM)));
    EXPECT_TRUE(Reads(IDC_WIDTH, std::to_string(processMainRect.right - processMainRect.left)));
    EXPECT_TRUE(Reads(IDC_WINDOW_TEXT, std::string("Stays")));
    for (int field : {IDC_WINDOW_TEXT, IDC_WIDTH, IDC_POS_X, IDC_USERDATA})
        EXPECT_FALSE(ReadOnly(tvix.Control(field))) << field;
    EXPECT_TRUE(IsWindowEnabled(tvix.Control(IDC_STYLE_LIST)));
}

// As a program of higher integrity than Tvix's: its process cannot be opened.
TEST_F(ProcessPageTest, AProgramThatCannotBeOpenedSaysAccessIsDeniedAndHowToGetIn) {
    ASSERT_TRUE(fixture.Start("process_locked"));
    const Language& l = languages[0];
    ASSERT_TRUE(StartTvix(l));
    HWND locked = fixture.Window(ProcessMain);
    ASSERT_TRUE(SpyOn(tvix, locked));
    SelectTab(tvix, 3);
    ASSERT_TRUE(SpyOn(tvix, locked, POINT{CenterOf(locked).x + 10, CenterOf(locked).y}));
    const std::string denied =
        "(access denied: run Tvix as administrator; the program's integrity level is higher)";
    for (int field : {IDC_PROGRAM, IDC_PROGRAM_PATH, IDC_PARENT_ID, IDC_INTEGRITY, IDC_ELEVATED})
        EXPECT_TRUE(Reads(field, denied));
    EXPECT_TRUE(Reads(IDC_PR_PROCESS_ID, l.number(fixture.Id())));
    EXPECT_TRUE(Reads(IDC_BITNESS, l.bits32));
}

TEST_F(ProcessPageTest, AnAppFrameHostsWindowNamesTheProgramOfItsContent) {
    Fixture& host = fixture;
    Fixture content;
    ASSERT_TRUE(host.Start("app_frame_host"));
    ASSERT_TRUE(content.Start("app_frame_content"));
    HWND frame = host.Window(AppFrame), core = content.Window(AppContent);
    ASSERT_TRUE(frame && core);
    ASSERT_EQ(frame, GetParent(core));
    const Language& l = languages[0];
    ASSERT_TRUE(StartTvix(l));
    // The frame's own part, above the content: the host's window, and its content's program.
    POINT top = {CenterOf(frame).x, WindowRect(core).top - 40};
    ASSERT_TRUE(SpyOn(tvix, frame, top));
    SelectTab(tvix, 3);
    ASSERT_TRUE(SpyOn(tvix, frame, POINT{top.x + 10, top.y}));
    EXPECT_TRUE(Reads(IDC_PR_PROCESS_ID, l.number(host.Id())));
    EXPECT_TRUE(Reads(IDC_CONTENT_PROCESS_ID, l.number(content.Id())));
    EXPECT_EQ("tvix_fixture.exe", Lower(tvix.Text(IDC_CONTENT_PROGRAM)));
    EXPECT_EQ(FullPathLower(FixtureExePath()), Lower(tvix.Text(IDC_CONTENT_PATH)));
    // The content itself: its own process, named again as the frame's content.
    ASSERT_TRUE(SpyOn(tvix, core));
    EXPECT_TRUE(Reads(IDC_PR_PROCESS_ID, l.number(content.Id())));
    EXPECT_TRUE(Reads(IDC_CONTENT_PROCESS_ID, l.number(content.Id())));
    // Without content of another process, a frame hosts nothing.
    content.Process().Terminate();
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(core); }));
    ASSERT_TRUE(SpyOn(tvix, frame, POINT{top.x - 10, top.y}));
    EXPECT_TRUE(Reads(IDC_CONTENT_PROGRAM, l.notHosted));
}

} // namespace
