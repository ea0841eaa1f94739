// The main dialog as a user meets it: size, place in the Z-order, controls, Hook, About and exit.
#include "res/resource.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/Mouse.h"
#include "tests/support/Paths.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <vector>

using namespace tvixtest;

namespace {

// Drives the main dialog of a running Tvix with clicks, keys and messages, and checks what a user
// would see: size, controls, the Hook label, the About box and the exit code. The expected size
// comes from a hidden probe dialog built in the test process from Tvix's own template, with this
// procedure behind it. The tests start Tvix themselves because the settings they need differ.
// Since Tvix is another process, results of clicks are waited for and not read at once.
INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) {
    // Zero means "not handled", which leaves each message to the default dialog processing.
    return 0;
}

// Activates Tvix with a click on its caption.
void ClickCaption(Tvix& t) {
    RECT r = WindowRect(t.Dialog());
    // The middle of the width keeps clear of the buttons at the right end. With a frame of 3 and a
    // caption of 19, the click lands 3 + 9 = 12 pixels below the top.
    ClickAt((r.left + r.right) / 2,
            r.top + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
}

// A point on the caption's close button, found the way the window itself tells it.
POINT CloseBoxPoint(HWND dialog) {
    RECT r = WindowRect(dialog);
    int y = r.top + GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // Scans leftwards from the last column inside the window, up to 79 points. The first hit is
    // the button's right edge, so 3 pixels further left is inside it.
    for (int x = r.right - 1; x > r.right - 80; --x) {
        if (SendBounded(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y), 1000) == HTCLOSE)
            return POINT{x - 3, y};
    }
    // x = 0 stands for "not found"; the caller checks it before clicking.
    return POINT{0, 0};
}

// The client size in pixels of a template of Tvix.exe, laid out as Windows lays it out.
SIZE TemplateClientSize(int templateId, int widthDu, int heightDu) {
    // Loaded as data: the resources can be read without running any of the program's code.
    HMODULE tvix = LoadLibraryExA(TvixExePath().c_str(), 0, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC resource = FindResourceA(tvix, MAKEINTRESOURCEA(templateId), (LPCSTR)RT_DIALOG);
    DWORD size = SizeofResource(tvix, resource);
    // The style word has to be changed, and the loaded resource is not to be written to, so the
    // work is done on a copy.
    std::vector<BYTE> copy(size);
    memcpy(copy.data(), LockResource(LoadResource(tvix, resource)), size);
    // DLGTEMPLATEEX: the style word follows dlgVer, signature, helpID and exStyle.
    DWORD* style = reinterpret_cast<DWORD*>(copy.data() + 12);
    *style &= ~(DWORD)WS_VISIBLE;
    *style &= ~(DWORD)(WS_CHILD);
    // The probe has no parent, which a WS_CHILD dialog could not be created without; with
    // WS_VISIBLE cleared as well it stays off the screen.
    HWND probe = CreateDialogIndirectParamA(GetModuleHandleA(0), (LPCDLGTEMPLATEA)copy.data(), 0,
                                            InertDialogProc, 0);
    RECT r = {0, 0, widthDu, heightDu};
    // Converts dialog units with the probe's own font. With base units of 8 by 16, 241 by 282
    // units become 241 * 8 / 4 = 482 by 282 * 16 / 8 = 564 pixels.
    MapDialogRect(probe, &r);
    DestroyWindow(probe);
    FreeLibrary(tvix);
    return SIZE{r.right, r.bottom};
}

struct ExpectedControl {
    int id;
    const char* className;
    // Bits that must be set; other bits of the control's style are ignored.
    DWORD styleBits;
};

// BS_PUSHBUTTON is 0, so in those rows WS_TABSTOP is the bit that counts.
const ExpectedControl mainControls[] = {
    {IDC_HOOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDC_PANEL, "Button", BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_OPTIONS, "Button", BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_EXIT, "Button", BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_MINIMIZE, "Button", BS_PUSHLIKE},
    {IDC_MAXIMIZE, "Button", BS_PUSHLIKE},
    {IDC_RESTORE, "Button", BS_PUSHLIKE},
    {IDC_TOPMOST, "Button", BS_PUSHLIKE},
    {IDC_CLOSE, "Button", BS_PUSHLIKE},
    {IDC_CLOSE_MENU, "Button", BS_PUSHLIKE},
    {IDC_ENABLE, "Button", BS_PUSHLIKE},
    {IDC_VISIBLE, "Button", BS_PUSHLIKE},
    {IDC_TAB, "SysTabControl32", WS_TABSTOP},
};

class ShellTest : public ::testing::Test {
  protected:
    Tvix tvix;
};

TEST_F(ShellTest, MainDialogHasTemplateSizeIsTopmostAndShown) {
    ASSERT_TRUE(tvix.Start());
    HWND dialog = tvix.Dialog();
    SIZE expected = TemplateClientSize(IDD_MAIN, 298, 282);
    RECT client = ClientRect(dialog);
    EXPECT_EQ(expected.cx, client.right);
    EXPECT_EQ(expected.cy, client.bottom);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
}

TEST_F(ShellTest, EveryControlIsThereWithItsClassAndStyles) {
    ASSERT_TRUE(tvix.Start());
    for (const ExpectedControl& c : mainControls) {
        SCOPED_TRACE(c.id);
        HWND control = GetDlgItem(tvix.Dialog(), c.id);
        // Stops the test here, as the queries below need a real window.
        ASSERT_TRUE(control);
        EXPECT_EQ(c.className, ClassOf(control));
        DWORD style = (DWORD)GetWindowLongA(control, GWL_STYLE);
        EXPECT_EQ(c.styleBits, style & c.styleBits);
        EXPECT_TRUE(style & WS_CHILD);
    }
}

TEST_F(ShellTest, HookButtonFlipsBetweenItsSpyingAndFrozenLabels) {
    std::vector<SettingValue> russian = FullSettings({Dword("Language", 1)});
    ASSERT_TRUE(tvix.Start(&russian));
    const std::string unhook = "&Остановить", hook = "&Ловить";
    EXPECT_EQ(unhook, tvix.Text(IDC_HOOK));
    tvix.Click(IDC_HOOK);
    EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == hook; }));
    tvix.Click(IDC_HOOK);
    EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == unhook; }));
}

// Spying on itself, Tvix frames and shows its own Hook button under the cursor, and still takes
// every click on it.
TEST_F(ShellTest, HookButtonTakesEveryRealClickWhileTvixSpiesOnItself) {
    ASSERT_TRUE(tvix.StartEnglish({Dword("NoSpyUnderYourself", 0)}));
    // Tvix starts out spying, so the first click must bring "&Hook"; four clicks make two full
    // rounds.
    const char* labels[] = {"&Hook", "&Unhook", "&Hook", "&Unhook"};
    for (const char* label : labels) {
        SCOPED_TRACE(label);
        tvix.Click(IDC_HOOK);
        EXPECT_TRUE(WaitFor([&] { return tvix.Text(IDC_HOOK) == label; }, 3000));
    }
}

TEST_F(ShellTest, ContextHelpOpensTheAboutBox) {
    struct Case {
        bool english;
        std::string caption;
    };
    const Case cases[] = {{false, "О программе"}, {true, "About"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::vector<SettingValue> russian = FullSettings({Dword("Language", 1)});
        ASSERT_TRUE(c.english ? tvix.StartEnglish() : tvix.Start(&russian));
        // What the caption's "?" button sends.
        PostMessageA(tvix.Dialog(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        HWND box = WaitForMessageBox(tvix.Id());
        ASSERT_TRUE(box);
        EXPECT_EQ(c.caption, WindowText(box));
        EXPECT_EQ(0u, MessageBoxText(box).find("Tarvix\t\n\rVersion 2.02\n\r"));
        EXPECT_GT(MessageBoxText(box).size(), std::string("Tarvix\t\n\rVersion 2.02\n\r").size());
        DismissMessageBox(box);
        // The owner is enabled again only once the box's own loop is over.
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) && IsWindowEnabled(tvix.Dialog()); }));
        EXPECT_TRUE(tvix.ExitWithButton());
    }
}

TEST_F(ShellTest, EveryWayOutEndsTheProcessWithExitCodeZero) {
    struct Way {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*leave)(Tvix&);
    };
    const Way ways[] = {
        {"Exit button", [](Tvix& t) { t.Click(IDC_EXIT); }},
        {"Esc",
         [](Tvix& t) {
             // Keys go to the active window, so Tvix is activated first.
             ClickCaption(t);
             PressKey(VK_ESCAPE);
         }},
        {"Alt+F4",
         [](Tvix& t) {
             ClickCaption(t);
             PressKeys({VK_MENU, VK_F4});
         }},
        {"close box",
         [](Tvix& t) {
             ClickCaption(t);
             POINT box = CloseBoxPoint(t.Dialog());
             // Returns from this lambda only: the loop still goes on to the exit wait, with no
             // click made.
             ASSERT_NE(0, box.x);
             ClickAt(box.x, box.y);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(tvix.Start());
        way.leave(tvix);
        // Not the expected code, so a value that was never filled in fails the check below.
        DWORD code = 99;
        EXPECT_TRUE(tvix.Process().WaitExit(5000, &code));
        EXPECT_EQ(0u, code);
    }
}

} // namespace
