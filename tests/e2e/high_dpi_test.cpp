// The main dialog on a display of 144 DPI as a user meets it there: the Panel button hides the
// whole panel and nothing of the row above, and shows it again; the Process page tells the
// monitor's DPI and each window's own. ctest runs this program in a rig
// of its own whose display is at 144 DPI.
#include "res/resource.h"
#include "tests/fixture/ProcessProtocol.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace tvixtest;

namespace {

const int panelButtons[] = {IDC_MINIMIZE, IDC_MAXIMIZE,   IDC_RESTORE, IDC_TOPMOST,
                            IDC_CLOSE,    IDC_CLOSE_MENU, IDC_ENABLE,  IDC_VISIBLE};
const int mainRow[] = {IDC_HOOK, IDC_PANEL, IDC_OPTIONS, IDC_EXIT};

// What of the dialog is on screen: its client area, in screen coordinates.
RECT ClientOnScreen(HWND dialog) {
    RECT r = ClientRect(dialog);
    MapWindowPoints(dialog, 0, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

LONG ClientHeight(HWND dialog) {
    return ClientRect(dialog).bottom;
}

// The points of a button a user sees first when it is cut: its corners and its centre.
std::vector<POINT> Landmarks(HWND button) {
    RECT b = WindowRect(button);
    return {{b.left + 1, b.top + 1},
            {b.right - 2, b.top + 1},
            {(b.left + b.right) / 2, (b.top + b.bottom) / 2},
            {b.left + 1, b.bottom - 2},
            {b.right - 2, b.bottom - 2}};
}

// The whole button is on screen: inside the client area, and every landmark is the button's.
::testing::AssertionResult WhollyShown(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (WindowRect(button).bottom > ClientOnScreen(dialog).bottom)
        return ::testing::AssertionFailure() << id << " reaches below the dialog";
    for (POINT p : Landmarks(button))
        if (WindowFromPoint(p) != button)
            return ::testing::AssertionFailure() << id << " is not at " << p.x << "," << p.y;
    return ::testing::AssertionSuccess();
}

// Nothing of the button is on screen: it starts below the client area, and no landmark is it.
::testing::AssertionResult WhollyHidden(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (WindowRect(button).top < ClientOnScreen(dialog).bottom)
        return ::testing::AssertionFailure() << id << " starts inside the dialog";
    for (POINT p : Landmarks(button))
        if (WindowFromPoint(p) == button)
            return ::testing::AssertionFailure() << id << " shows at " << p.x << "," << p.y;
    return ::testing::AssertionSuccess();
}

void ExpectPanelShown(HWND dialog) {
    for (int id : mainRow)
        EXPECT_TRUE(WhollyShown(dialog, id));
    for (int id : panelButtons)
        EXPECT_TRUE(WhollyShown(dialog, id));
}

void ExpectPanelHidden(HWND dialog) {
    for (int id : mainRow)
        EXPECT_TRUE(WhollyShown(dialog, id));
    for (int id : panelButtons)
        EXPECT_TRUE(WhollyHidden(dialog, id));
}

class HighDpiTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(144, ScreenDpi()) << "the rig sets the display's DPI"; }

    // A real click on the Panel button, done once the dialog has changed its height.
    void ClickPanelAndWait(LONG fromHeight) {
        ASSERT_TRUE(PressUntil(tvix.Control(IDC_PANEL),
                               [&] { return ClientHeight(tvix.Dialog()) != fromHeight; }));
    }

    Tvix tvix;
};

TEST_F(HighDpiTest, PanelOffHidesTheWholePanelAndOnShowsItAgainAlwaysAtTheSameTwoHeights) {
    ASSERT_TRUE(tvix.StartEnglish());
    HWND dialog = tvix.Dialog();
    const LONG full = ClientHeight(dialog);
    ExpectPanelShown(dialog);
    std::set<LONG> hidden, shown;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ClickPanelAndWait(full);
        hidden.insert(ClientHeight(dialog));
        ExpectPanelHidden(dialog);
        ClickPanelAndWait(ClientHeight(dialog));
        shown.insert(ClientHeight(dialog));
        ExpectPanelShown(dialog);
    }
    EXPECT_EQ(std::set<LONG>{full}, shown);
    EXPECT_EQ(1u, hidden.size());
}

// The start sizes the dialog for the panel state by the same measure as the Panel button.
TEST_F(HighDpiTest, StartedWithThePanelOffTheDialogShowsTheMainRowWholeAsPanelOffDoes) {
    ASSERT_TRUE(tvix.StartEnglish({Dword("PanelButtonState", 0)}));
    HWND dialog = tvix.Dialog();
    const LONG atStart = ClientHeight(dialog);
    ExpectPanelHidden(dialog);
    ClickPanelAndWait(atStart);
    ExpectPanelShown(dialog);
    ClickPanelAndWait(ClientHeight(dialog));
    EXPECT_EQ(atStart, ClientHeight(dialog));
}

// The monitor is at 144 DPI, and a per-monitor-aware window works at it, as its own process reads.
// (Wine 8 gives every window of another process one awareness, so the awareness names are proven
// with their sources replaced.)
TEST_F(HighDpiTest, TheProcessPageShowsTheMonitorsDpiAndThatOfAnAwareWindow) {
    Fixture fixture;
    ASSERT_TRUE(fixture.Start("process_windows"));
    ASSERT_TRUE(tvix.StartEnglish());
    HWND aware = fixture.Window(ProcessAware);
    ASSERT_TRUE(SpyOn(tvix, aware));
    SelectTab(tvix, 3);
    ASSERT_TRUE(SpyOn(tvix, aware, POINT{CenterOf(aware).x + 10, CenterOf(aware).y}));
    EXPECT_TRUE(WaitForText(tvix, IDC_MONITOR_DPI, "144")) << tvix.Text(IDC_MONITOR_DPI);
    EXPECT_TRUE(WaitForText(tvix, IDC_WINDOW_DPI, "144")) << tvix.Text(IDC_WINDOW_DPI);
    EXPECT_EQ(144, fixture.Command(ProcessWindowDpi, ProcessAware));
}

} // namespace
