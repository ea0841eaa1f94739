// Where the main dialog opens: where the user left it when Tvix last ended, brought back whole
// onto the monitor when that place is off it, and at the template's place on a first start.
#include "res/resource.h"
#include "tests/support/ControlInput.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/Mouse.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <future>

using namespace tvixtest;

namespace {

const char placeValue[] = "MainDialogPlace";

// The main dialog's top-left as the key keeps it: 8 bytes, REG_BINARY, left then top.
SettingValue Place(LONG left, LONG top) {
    const LONG corner[2] = {left, top};
    const BYTE* b = (const BYTE*)corner;
    return Raw(placeValue, REG_BINARY, std::vector<BYTE>(b, b + sizeof corner));
}

bool ReadPlace(POINT* corner) {
    for (const SettingValue& v : SnapshotSettings()) {
        if (v.name != placeValue) continue;
        if (v.type != REG_BINARY || v.bytes.size() != 2 * sizeof(LONG)) return false;
        const LONG* values = (const LONG*)v.bytes.data();
        *corner = {values[0], values[1]};
        return true;
    }
    return false;
}

RECT WorkArea() {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

std::string Show(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

RECT At(LONG left, LONG top, const SIZE& size) {
    return {left, top, left + size.cx, top + size.cy};
}

SIZE SizeOf(const RECT& r) {
    return {r.right - r.left, r.bottom - r.top};
}

// Drags the dialog by its caption with the real mouse, as a user moves it; true once it stands
// that far from where it was.
bool DragBy(HWND dialog, int dx, int dy) {
    RECT before = WindowRect(dialog);
    POINT grip = {before.left + 40, before.top + GetSystemMetrics(SM_CYDLGFRAME) +
                                        GetSystemMetrics(SM_CYCAPTION) / 2};
    MoveCursorSteadily(grip.x, grip.y);
    LeftDown();
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        MoveCursor(grip.x + dx * i / steps, grip.y + dy * i / steps);
    LeftUp();
    return WaitFor([&] {
        RECT now = WindowRect(dialog);
        return now.left == before.left + dx && now.top == before.top + dy;
    });
}

class MainPlaceTest : public ::testing::Test {
  protected:
    // The dialog's rectangle on a start with the eight settings and the given overrides.
    RECT StartWith(const std::vector<SettingValue>& overrides) {
        std::vector<SettingValue> settings = FullSettings(overrides);
        EXPECT_TRUE(tvix.Start(&settings));
        return WindowRect(tvix.Dialog());
    }
    void Exit() { EXPECT_TRUE(tvix.ExitWithButton()); }
    Tvix tvix;
};

TEST_F(MainPlaceTest, OpensWhereItWasLeft) {
    // A first start: no key, the template's place.
    ASSERT_TRUE(tvix.Start());
    RECT first = WindowRect(tvix.Dialog());
    const SIZE size = SizeOf(first);
    // The user moves it, and ends Tvix.
    ASSERT_TRUE(DragBy(tvix.Dialog(), 230, 170));
    RECT moved = WindowRect(tvix.Dialog());
    Exit();

    // The exit keeps its top-left beside the eight settings, which keep their types.
    POINT kept = {};
    ASSERT_TRUE(ReadPlace(&kept));
    EXPECT_EQ(moved.left, kept.x);
    EXPECT_EQ(moved.top, kept.y);
    std::vector<SettingValue> key = SnapshotSettings();
    EXPECT_EQ(9u, key.size());
    for (const SettingValue& v : key)
        if (v.name != placeValue) EXPECT_EQ((DWORD)REG_DWORD, v.type) << v.name;

    // The next start opens there, at the same size; and so on after another move.
    ASSERT_TRUE(tvix.StartWithKeyAsIs());
    EXPECT_EQ(Show(moved), Show(WindowRect(tvix.Dialog())));
    ASSERT_TRUE(DragBy(tvix.Dialog(), -120, 60));
    moved = WindowRect(tvix.Dialog());
    Exit();
    ASSERT_TRUE(tvix.StartWithKeyAsIs());
    EXPECT_EQ(Show(moved), Show(WindowRect(tvix.Dialog())));
    EXPECT_EQ(Show(At(moved.left, moved.top, size)), Show(moved));
    Exit();
}

TEST_F(MainPlaceTest, NoPlaceKeptOpensWhereAFirstStartDoes) {
    ASSERT_TRUE(tvix.Start());
    RECT first = WindowRect(tvix.Dialog());
    Exit();
    // A key of an earlier Tvix, without a place.
    EXPECT_EQ(Show(first), Show(StartWith({})));
    Exit();
    // The template's place: its top-left in the work area's.
    RECT work = WorkArea();
    EXPECT_EQ(work.left, first.left);
    EXPECT_EQ(work.top, first.top);
}

TEST_F(MainPlaceTest, APlaceOffTheMonitorIsBroughtBackWhole) {
    RECT first = StartWith({});
    Exit();
    const SIZE size = SizeOf(first);
    const RECT work = WorkArea();
    struct Case {
        const char* name;
        POINT place;
        RECT expected;
    };
    const Case cases[] = {
        {"inside: kept", {300, 200}, At(300, 200, size)},
        {"half off the right edge",
         {work.right - size.cx / 2, 150},
         At(work.right - size.cx, 150, size)},
        {"half off the bottom",
         {200, work.bottom - size.cy / 2},
         At(200, work.bottom - size.cy, size)},
        {"above and left of it, negative", {-size.cx / 2, -40}, At(work.left, work.top, size)},
        {"far right of every monitor, as after a monitor was unplugged",
         {work.right + 2000, 300},
         At(work.right - size.cx, 300, size)},
        {"far off on both axes", {-30000, 40000}, At(work.left, work.bottom - size.cy, size)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT shown = StartWith({Place(c.place.x, c.place.y)});
        EXPECT_EQ(Show(c.expected), Show(shown));
        EXPECT_TRUE(GetWindowLongA(tvix.Dialog(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        // Where it opened is what the exit keeps.
        Exit();
        POINT kept = {};
        ASSERT_TRUE(ReadPlace(&kept));
        EXPECT_EQ(c.expected.left, kept.x);
        EXPECT_EQ(c.expected.top, kept.y);
    }
}

// With the panel hidden the dialog is shorter: a place that holds it whole is kept as it is.
TEST_F(MainPlaceTest, APlaceForTheShorterDialogIsKept) {
    RECT full = StartWith({});
    Exit();
    RECT shorter = StartWith({Dword("PanelButtonState", 0)});
    Exit();
    ASSERT_LT(shorter.bottom, full.bottom);
    const RECT work = WorkArea();
    LONG top = work.bottom - (shorter.bottom - shorter.top);
    RECT shown = StartWith({Dword("PanelButtonState", 0), Place(100, top)});
    EXPECT_EQ(Show(At(100, top, SizeOf(shorter))), Show(shown));
    Exit();
}

// A value that holds no corner is told of once, as the store tells an unreadable value, and the
// exit writes a good one in its stead.
TEST_F(MainPlaceTest, AValueThatIsNoPlaceIsToldOfAndReplaced) {
    RECT first = StartWith({});
    Exit();
    for (const SettingValue& bad :
         {Raw(placeValue, REG_BINARY, {1, 2, 3}), Dword(placeValue, 300)}) {
        SCOPED_TRACE(bad.type);
        std::vector<SettingValue> settings = FullSettings({Dword("Language", 0), bad});
        auto started = std::async(std::launch::async, [&] { return tvix.Start(&settings); });
        SeenBox box;
        EXPECT_TRUE(TakeMessageBox(0, &box, 8000));
        ASSERT_TRUE(started.get());
        EXPECT_EQ(tvix.Id(), box.processId);
        EXPECT_EQ(englishReadError.caption, box.caption);
        EXPECT_EQ(englishReadError.text, box.text);
        EXPECT_EQ(Show(first), Show(WindowRect(tvix.Dialog())));
        Exit();
        POINT kept = {};
        ASSERT_TRUE(ReadPlace(&kept));
        EXPECT_EQ(first.left, kept.x);
        EXPECT_EQ(first.top, kept.y);
        ASSERT_TRUE(tvix.StartWithKeyAsIs());
        EXPECT_FALSE(FindMessageBox(tvix.Id()));
        Exit();
    }
}

} // namespace
