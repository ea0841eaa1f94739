// The names the Process page gives integrity levels and DPI awareness, in both languages, from
// sources that stand in for what Wine cannot produce (it runs every program at one level and
// gives no window of another process every awareness); and the reasons every field can show.
#include "pages/FieldTexts.h"
#include "tests/support/TvixTexts.h"
#include "win32/ProcessFacts.h"
#include "win32/WindowDpi.h"
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace tvixtest;

namespace {

// A stand-in for user32's calls: the window's context is the one the case names.
DPI_AWARENESS_CONTEXT contextOfWindow;

DPI_AWARENESS_CONTEXT WINAPI FakeOfWindow(HWND) {
    return contextOfWindow;
}

DPI_AWARENESS WINAPI FakeAwarenessOf(DPI_AWARENESS_CONTEXT context) {
    if (context == DPI_AWARENESS_CONTEXT_UNAWARE ||
        context == DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED)
        return DPI_AWARENESS_UNAWARE;
    if (context == DPI_AWARENESS_CONTEXT_SYSTEM_AWARE) return DPI_AWARENESS_SYSTEM_AWARE;
    if (context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE ||
        context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
        return DPI_AWARENESS_PER_MONITOR_AWARE;
    return DPI_AWARENESS_INVALID;
}

BOOL WINAPI FakeEqual(DPI_AWARENESS_CONTEXT a, DPI_AWARENESS_CONTEXT b) {
    return a == b;
}

TEST(ProcessNamesTest, EachAwarenessIsNamedInBothLanguages) {
    struct Case {
        DPI_AWARENESS_CONTEXT context;
        const wchar_t* english;
        const wchar_t* russian;
    };
    const Case cases[] = {
        {DPI_AWARENESS_CONTEXT_UNAWARE, L"unaware", L"не учитывает"},
        {DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED, L"unaware", L"не учитывает"},
        {DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, L"system", L"системный"},
        {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, L"per monitor", L"по мониторам"},
        {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, L"per monitor v2", L"по мониторам v2"},
    };
    const AwarenessSource source = {FakeOfWindow, FakeAwarenessOf, FakeEqual};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.english));
        contextOfWindow = c.context;
        Fact<DpiAwareness> awareness = ReadDpiAwareness(0, source);
        ASSERT_TRUE(awareness.Known());
        EXPECT_EQ(Utf8(c.english), Utf8(DpiAwarenessName(awareness.value, 0)));
        EXPECT_EQ(Utf8(c.russian), Utf8(DpiAwarenessName(awareness.value, 1)));
        EXPECT_EQ(Utf8(c.english), Utf8(DpiAwarenessName(awareness.value, 2))) << "not Russian";
    }
}

TEST(ProcessNamesTest, AnAwarenessThatCannotBeHadSaysWhy) {
    contextOfWindow = 0; // a window that is gone has no context
    EXPECT_EQ(Reason::WindowGone,
              ReadDpiAwareness(0, {FakeOfWindow, FakeAwarenessOf, FakeEqual}).reason);
    // Before Windows 10 1607 there are no such calls; before 1703 no comparison, so no v2.
    contextOfWindow = DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
    EXPECT_EQ(Reason::NotProvided, ReadDpiAwareness(0, {0, 0, 0}).reason);
    Fact<DpiAwareness> noComparison = ReadDpiAwareness(0, {FakeOfWindow, FakeAwarenessOf, 0});
    ASSERT_TRUE(noComparison.Known());
    EXPECT_EQ(DpiAwareness::PerMonitor, noComparison.value);
    contextOfWindow = (DPI_AWARENESS_CONTEXT)-77; // an awareness a later Windows may add
    EXPECT_EQ(Reason::NotProvided,
              ReadDpiAwareness(0, {FakeOfWindow, FakeAwarenessOf, FakeEqual}).reason);
}

TEST(ProcessNamesTest, TheSystemsSourceAnswersForAWindowOfThisProcess) {
    HWND window = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    ASSERT_TRUE(window);
    Fact<DpiAwareness> awareness = ReadDpiAwareness(window, SystemAwarenessSource());
    DestroyWindow(window);
    // Wine 8 has the calls; this test program carries Tvix's manifest, which asks for per-monitor
    // awareness (version 2 where the system has it).
    ASSERT_TRUE(awareness.Known()) << (int)awareness.reason;
    EXPECT_TRUE(awareness.value == DpiAwareness::PerMonitor ||
                awareness.value == DpiAwareness::PerMonitorV2)
        << (int)awareness.value;
    EXPECT_EQ(Reason::WindowGone, ReadWindowDpi(window).window.reason);
}

TEST(ProcessNamesTest, EachIntegrityLevelIsNamedFromItsLabelInBothLanguages) {
    struct Case {
        DWORD rid;
        bool appContainer;
        const wchar_t* english;
        const wchar_t* russian;
    };
    const Case cases[] = {
        {SECURITY_MANDATORY_UNTRUSTED_RID, false, L"Untrusted", L"Недоверенный"},
        {SECURITY_MANDATORY_LOW_RID, false, L"Low", L"Низкий"},
        {SECURITY_MANDATORY_MEDIUM_RID, false, L"Medium", L"Средний"},
        {SECURITY_MANDATORY_MEDIUM_RID + 0x100, false, L"Medium", L"Средний"},
        {SECURITY_MANDATORY_HIGH_RID, false, L"High", L"Высокий"},
        {SECURITY_MANDATORY_SYSTEM_RID, false, L"System", L"Системный"},
        {SECURITY_MANDATORY_LOW_RID, true, L"AppContainer", L"AppContainer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.english));
        IntegrityLevel level = IntegrityLevelFromLabel(c.rid, c.appContainer);
        EXPECT_EQ(Utf8(c.english), Utf8(IntegrityLevelName(level, 0)));
        EXPECT_EQ(Utf8(c.russian), Utf8(IntegrityLevelName(level, 1)));
    }
}

// Each reason reads as a reason, never as a value: in parentheses, and different from the others.
TEST(ProcessNamesTest, EveryReasonHasItsOwnTextInBothLanguages) {
    const Reason reasons[] = {Reason::WindowGone, Reason::NoAnswer, Reason::AccessDenied,
                              Reason::CompanionMissing, Reason::NotProvided};
    for (DWORD language : {0u, 1u}) {
        std::set<std::wstring> texts;
        for (Reason reason : reasons) {
            std::wstring text = ReasonText(reason, language);
            ASSERT_GT(text.size(), 2u);
            EXPECT_EQ(L'(', text.front());
            EXPECT_EQ(L')', text.back());
            texts.insert(text);
        }
        EXPECT_EQ(sizeof reasons / sizeof reasons[0], texts.size());
    }
    EXPECT_NE(std::wstring(ReasonText(Reason::AccessDenied, 0)).find(L"administrator"),
              std::wstring::npos);
    EXPECT_NE(std::wstring(ReasonText(Reason::AccessDenied, 1)).find(L"администратора"),
              std::wstring::npos);
    EXPECT_EQ(std::wstring(), ReasonText(Reason::None, 0));
}

} // namespace
