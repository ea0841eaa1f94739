// Window places: the arithmetic that brings a place whole onto a monitor, on a table of monitor
// layouts; the kept values in a stand-in settings key; and a real window put back at its place.
#include "settings/WindowPlaces.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/StandInUserKey.h"
#include <gtest/gtest.h>
#include <algorithm>

using namespace tvixtest;

namespace {

std::string Show(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// Work areas of monitor layouts; the primary first, as Windows lists them.
const RECT single = {0, 0, 1280, 994};          // 1280 x 1024, task bar below
const RECT primary = {0, 0, 1920, 1040};        // 1920 x 1080, task bar below
const RECT leftOfPrimary = {-1280, 0, 0, 1024}; // negative coordinates
const RECT abovePrimary = {0, -1200, 1920, 0};  // above it, y negative
const RECT shorterRight = {1920, 0, 3200, 720}; // right of it, shorter
const RECT offsetLeft = {-1600, -300, 0, 900};  // left of it, higher up

struct PlaceCase {
    const char* name;
    std::vector<RECT> areas;
    RECT place;
    RECT expected;
};

const PlaceCase placeCases[] = {
    {"inside the only monitor: kept", {single}, {100, 50, 500, 350}, {100, 50, 500, 350}},
    {"touching every edge: kept", {single}, {0, 0, 1280, 994}, {0, 0, 1280, 994}},
    {"half off the right edge: moved left",
     {single},
     {1080, 100, 1480, 400},
     {880, 100, 1280, 400}},
    {"half above the top: moved down", {single}, {100, -150, 500, 150}, {100, 0, 500, 300}},
    {"over the task bar: moved up", {single}, {100, 900, 500, 1100}, {100, 794, 500, 994}},
    {"far right of every monitor", {single}, {5000, 300, 5400, 600}, {880, 300, 1280, 600}},
    {"far off on both axes", {single}, {-9000, -9000, -8600, -8700}, {0, 0, 400, 300}},
    {"on a monitor left of the primary: kept",
     {primary, leftOfPrimary},
     {-1000, 100, -600, 400},
     {-1000, 100, -600, 400}},
    {"across the primary and the one left of it: kept",
     {primary, leftOfPrimary},
     {-200, 100, 200, 400},
     {-200, 100, 200, 400}},
    {"the left monitor unplugged: onto the primary",
     {primary},
     {-1000, 100, -600, 400},
     {0, 100, 400, 400}},
    {"half off the left monitor's left edge",
     {primary, leftOfPrimary},
     {-1480, 500, -1080, 800},
     {-1280, 500, -880, 800}},
    {"left of everything, above: the nearest is the left monitor",
     {primary, leftOfPrimary},
     {-3000, -2000, -2600, -1700},
     {-1280, 0, -880, 300}},
    {"on the monitor above (y negative): kept",
     {primary, abovePrimary},
     {100, -1100, 500, -800},
     {100, -1100, 500, -800}},
    {"across the primary and the one above: kept",
     {primary, abovePrimary},
     {100, -150, 500, 150},
     {100, -150, 500, 150}},
    {"above the monitor above",
     {primary, abovePrimary},
     {100, -1300, 500, -1000},
     {100, -1200, 500, -900}},
    {"below the shorter monitor, mostly on it: onto it",
     {primary, shorterRight},
     {2000, 600, 2400, 900},
     {2000, 420, 2400, 720}},
    {"across both, mostly on the primary, partly below the shorter: onto the primary",
     {primary, shorterRight},
     {1800, 600, 2200, 900},
     {1520, 600, 1920, 900}},
    {"across both within the shorter's height: kept",
     {primary, shorterRight},
     {1800, 100, 2200, 400},
     {1800, 100, 2200, 400}},
    {"across the top of a higher left monitor, half above the primary: onto the left one",
     {primary, offsetLeft},
     {-300, -200, 100, 100},
     {-400, -200, 0, 100}},
    {"larger than the monitor: cut, top-left at the area's",
     {single},
     {-50, -50, 2000, 1500},
     {0, 0, 1280, 994}},
    {"wider only: cut in width", {single}, {300, 100, 1800, 400}, {0, 100, 1280, 400}},
    {"beyond what a LONG holds as a size",
     {single},
     {2000000000, 0, 2000000400, 300},
     {880, 0, 1280, 300}},
    {"no monitor: kept", {}, {-5000, 0, -4600, 300}, {-5000, 0, -4600, 300}},
    {"empty areas skipped", {{0, 0, 0, 0}, single}, {1080, 100, 1480, 400}, {880, 100, 1280, 400}},
};

TEST(WindowPlacesArithmetic, BringsAPlaceWholeOntoTheNearestMonitor) {
    for (const PlaceCase& c : placeCases) {
        SCOPED_TRACE(c.name);
        RECT got = BringOntoWorkAreas(c.place, c.areas);
        EXPECT_EQ(Show(c.expected), Show(got));
        // Whatever was moved now lies whole on one monitor.
        if (!EqualRect(&got, &c.place)) {
            bool onOne = std::any_of(c.areas.begin(), c.areas.end(), [&](const RECT& a) {
                return got.left >= a.left && got.top >= a.top && got.right <= a.right &&
                       got.bottom <= a.bottom;
            });
            EXPECT_TRUE(onOne);
        }
    }
}

// Every access of this process to HKEY_CURRENT_USER goes to a key of its own under the real one.
class WindowPlacesStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(standIn_.Redirect(standInRoot)); }
    void TearDown() override {
        if (SettingsKeyExists()) SetSettingsKeyWritable(true);
    }
    static std::vector<BYTE> Bytes(const std::vector<LONG>& values) {
        const BYTE* b = (const BYTE*)values.data();
        return std::vector<BYTE>(b, b + values.size() * sizeof(LONG));
    }
    static const SettingValue* Find(const std::vector<SettingValue>& values, const char* name) {
        for (const SettingValue& v : values)
            if (v.name == name) return &v;
        return nullptr;
    }
    static constexpr const char* standInRoot = "Software\\TvixTests\\WindowPlacesRoot";
    StandInUserKey standIn_;
};

TEST_F(WindowPlacesStoreTest, KeptValuesAreReadAsWritten) {
    WriteSettings(FullSettings());
    ASSERT_FALSE(SaveWindowPlace("CornerPlace", PlaceForm::Corner, {-1200, 40, 0, 0}).Failed());
    ASSERT_FALSE(
        SaveWindowPlace("RectPlace", PlaceForm::Rectangle, {-300, -20, 500, 700}).Failed());

    // Beside the eight settings, two values of their own, REG_BINARY, 8 and 16 bytes.
    std::vector<SettingValue> key = SnapshotSettings();
    EXPECT_EQ(10u, key.size());
    const SettingValue* corner = Find(key, "CornerPlace");
    const SettingValue* rect = Find(key, "RectPlace");
    ASSERT_TRUE(corner && rect);
    EXPECT_EQ((DWORD)REG_BINARY, corner->type);
    EXPECT_EQ(Bytes({-1200, 40}), corner->bytes);
    EXPECT_EQ((DWORD)REG_BINARY, rect->type);
    EXPECT_EQ(Bytes({-300, -20, 500, 700}), rect->bytes);
    // The eight settings as they were.
    for (const SettingValue& setting : FullSettings()) {
        const SettingValue* now = Find(key, setting.name.c_str());
        ASSERT_TRUE(now) << setting.name;
        EXPECT_EQ(setting.type, now->type) << setting.name;
        EXPECT_EQ(setting.bytes, now->bytes) << setting.name;
    }

    KeptPlace place;
    EXPECT_FALSE(LoadWindowPlace("CornerPlace", PlaceForm::Corner, place).Failed());
    EXPECT_TRUE(place.kept);
    EXPECT_EQ(Show({-1200, 40, -1200, 40}), Show(place.rect));
    EXPECT_FALSE(LoadWindowPlace("RectPlace", PlaceForm::Rectangle, place).Failed());
    EXPECT_TRUE(place.kept);
    EXPECT_EQ(Show({-300, -20, 500, 700}), Show(place.rect));
}

TEST_F(WindowPlacesStoreTest, WhatCannotBeReadOrWritten) {
    struct Case {
        const char* name;
        bool keyExists;
        std::vector<SettingValue> values;
        bool failed;
    };
    const Case cases[] = {
        {"no key: nothing kept, no failure", false, {}, false},
        {"no value: nothing kept, no failure", true, FullSettings(), false},
        {"a corner where a rectangle belongs", true,
         FullSettings({Raw("Place", REG_BINARY, Bytes({1, 2}))}), true},
        {"a DWORD", true, FullSettings({Dword("Place", 7)}), true},
        {"16 bytes of another type", true,
         FullSettings({Raw("Place", REG_QWORD, Bytes({1, 2, 3, 4}))}), true},
        {"too long", true, FullSettings({Raw("Place", REG_BINARY, Bytes({1, 2, 3, 4, 5}))}), true},
        {"no inside", true, FullSettings({Raw("Place", REG_BINARY, Bytes({10, 10, 10, 300}))}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteSettings();
        if (c.keyExists) WriteSettings(c.values);
        KeptPlace place;
        place.kept = true;
        StoreReport report = LoadWindowPlace("Place", PlaceForm::Rectangle, place);
        EXPECT_FALSE(place.kept);
        ASSERT_EQ(c.failed ? 1 : 0, report.count);
        if (c.failed) EXPECT_EQ(StoreFailure::Read, report.failures[0]);
    }

    // A key that may be read but not written: one write failure, nothing written.
    WriteSettings(FullSettings());
    ASSERT_TRUE(SetSettingsKeyWritable(false));
    StoreReport report = SaveWindowPlace("Place", PlaceForm::Corner, {5, 5, 0, 0});
    ASSERT_EQ(1, report.count);
    EXPECT_EQ(StoreFailure::Write, report.failures[0]);
    EXPECT_EQ(8u, SnapshotSettings().size());
    SetSettingsKeyWritable(true);
    // No key at all: a write failure too.
    DeleteSettings();
    EXPECT_EQ(1, SaveWindowPlace("Place", PlaceForm::Corner, {5, 5, 0, 0}).count);
    EXPECT_FALSE(SettingsKeyExists());
}

// A window of this process, made for one case and destroyed after it.
struct TestWindow {
    HWND window;
    TestWindow(DWORD exStyle, const RECT& r)
        : window(CreateWindowExW(exStyle, L"STATIC", L"place", WS_OVERLAPPEDWINDOW, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, 0, 0, 0, 0)) {}
    ~TestWindow() { DestroyWindow(window); }
    RECT Rect() const {
        RECT r = {};
        GetWindowRect(window, &r);
        return r;
    }
};

TEST_F(WindowPlacesStoreTest, AWindowGoesBackWholeOntoAMonitor) {
    std::vector<RECT> areas = MonitorWorkAreas();
    ASSERT_FALSE(areas.empty());
    const RECT& area = areas.front();
    WriteSettings(FullSettings());

    TestWindow window(0, {area.left + 10, area.top + 10, area.left + 310, area.top + 210});
    ASSERT_TRUE(window.window);
    // Nothing kept: it stays.
    EXPECT_FALSE(RestoreWindowPlace(window.window, "Place", PlaceForm::Rectangle).Failed());
    EXPECT_EQ(Show({area.left + 10, area.top + 10, area.left + 310, area.top + 210}),
              Show(window.Rect()));

    // A rectangle kept: moved and sized there.
    RECT kept = {area.left + 40, area.top + 30, area.left + 440, area.top + 330};
    ASSERT_FALSE(SaveWindowPlace("Place", PlaceForm::Rectangle, kept).Failed());
    EXPECT_FALSE(RestoreWindowPlace(window.window, "Place", PlaceForm::Rectangle).Failed());
    EXPECT_EQ(Show(kept), Show(window.Rect()));

    // A rectangle half off the monitor's right edge: brought back whole.
    LONG width = 400;
    ASSERT_FALSE(SaveWindowPlace("Place", PlaceForm::Rectangle,
                                 {area.right - width / 2, area.top + 30, area.right + width / 2,
                                  area.top + 330})
                     .Failed());
    EXPECT_FALSE(RestoreWindowPlace(window.window, "Place", PlaceForm::Rectangle).Failed());
    EXPECT_EQ(Show({area.right - width, area.top + 30, area.right, area.top + 330}),
              Show(window.Rect()));

    // A corner off every monitor: the window keeps its size and comes back onto the nearest.
    ASSERT_FALSE(
        SaveWindowPlace("Corner", PlaceForm::Corner, {-30000, area.top + 50, 0, 0}).Failed());
    EXPECT_FALSE(RestoreWindowPlace(window.window, "Corner", PlaceForm::Corner).Failed());
    RECT r = window.Rect();
    EXPECT_EQ(Show({area.left, area.top + 50, area.left + width, area.top + 350}), Show(r));
}

TEST_F(WindowPlacesStoreTest, AMinimizedOrMaximizedWindowKeepsItsNormalPlace) {
    const RECT& area = MonitorWorkAreas().front();
    WriteSettings(FullSettings());
    RECT normal = {area.left + 60, area.top + 70, area.left + 460, area.top + 370};
    for (DWORD exStyle : {0ul, (DWORD)WS_EX_TOOLWINDOW}) {
        for (int show : {SW_MINIMIZE, SW_MAXIMIZE}) {
            SCOPED_TRACE(std::to_string(exStyle) + " " + std::to_string(show));
            TestWindow window(exStyle, normal);
            ShowWindow(window.window, SW_SHOWNORMAL);
            ShowWindow(window.window, show);
            RECT shown = window.Rect();
            ASSERT_FALSE(EqualRect(&normal, &shown));
            ASSERT_FALSE(KeepWindowPlace(window.window, "Place", PlaceForm::Rectangle).Failed());
            KeptPlace place;
            EXPECT_FALSE(LoadWindowPlace("Place", PlaceForm::Rectangle, place).Failed());
            EXPECT_EQ(Show(normal), Show(place.rect));
        }
    }
}

} // namespace
