// What a process is, read from outside: a fixture started by the test names its own program, the
// test as its parent and its bitness; a window that is gone gives reasons, not values; and the
// integrity levels that Wine cannot produce, from their labels.
#include "tests/fixture/PagesProtocol.h"
#include "tests/fixture/ProcessProtocol.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Paths.h"
#include "win32/ProcessFacts.h"
#include <gtest/gtest.h>
#include <cwctype>
#include <string>

using namespace tvixtest;

namespace {

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = (wchar_t)std::towlower(c);
    return text;
}

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The path as Windows spells it, without "..".
std::wstring FullPath(const std::string& path) {
    wchar_t full[MAX_PATH];
    GetFullPathNameW(Wide(path).c_str(), MAX_PATH, full, 0);
    return full;
}

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(0, path, MAX_PATH);
    return path;
}

TEST(ProcessFactsTest, AFixtureNamesItsProgramItsParentAndItsBitness) {
    Fixture fixture;
    ASSERT_TRUE(fixture.Start("pages_props"));
    HWND window = fixture.Window(PagesMain);
    ASSERT_TRUE(window);
    ProcessFacts facts = ReadWindowProcessFacts(window);
    ASSERT_TRUE(facts.processId.Known());
    EXPECT_EQ(fixture.Id(), facts.processId.value);
    ASSERT_TRUE(facts.path.Known());
    // Wine may spell the drive or folders in another case than the test's own path.
    EXPECT_EQ(Lower(FullPath(FixtureExePath())), Lower(facts.path.value));
    ASSERT_TRUE(facts.imageName.Known());
    EXPECT_EQ(L"tvix_fixture.exe", Lower(facts.imageName.value));
    ASSERT_TRUE(facts.parentId.Known());
    EXPECT_EQ(GetCurrentProcessId(), facts.parentId.value);
    ASSERT_TRUE(facts.bitness.Known());
    EXPECT_EQ(Bitness::Bits32, facts.bitness.value);
    EXPECT_TRUE(facts.integrity.Known());
    EXPECT_TRUE(facts.elevated.Known());
    // Asked again, from what is kept, the same.
    ProcessFacts again = ReadProcessFacts(fixture.Id());
    EXPECT_EQ(facts.path.value, again.path.value);
    EXPECT_EQ(facts.parentId.value, again.parentId.value);
}

TEST(ProcessFactsTest, TheTestsOwnProcessIsAskedLikeAnyOther) {
    ProcessFacts facts = ReadProcessFacts(GetCurrentProcessId());
    ASSERT_TRUE(facts.path.Known());
    EXPECT_EQ(Lower(OwnPath()), Lower(facts.path.value));
    EXPECT_EQ(Lower(OwnPath().substr(OwnPath().find_last_of(L'\\') + 1)),
              Lower(facts.imageName.value));
}

TEST(ProcessFactsTest, AWindowThatIsGoneGivesItsReasonForEveryFact) {
    HWND window = CreateWindowExA(0, "Static", "gone", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0);
    ASSERT_TRUE(window);
    DestroyWindow(window);
    ProcessFacts facts = ReadWindowProcessFacts(window);
    EXPECT_EQ(Reason::WindowGone, facts.processId.reason);
    EXPECT_EQ(Reason::WindowGone, facts.path.reason);
    EXPECT_EQ(Reason::WindowGone, facts.imageName.reason);
    EXPECT_EQ(Reason::WindowGone, facts.bitness.reason);
    EXPECT_EQ(Reason::WindowGone, facts.parentId.reason);
    EXPECT_EQ(Reason::WindowGone, facts.integrity.reason);
    EXPECT_EQ(Reason::WindowGone, facts.elevated.reason);
    EXPECT_EQ(Reason::WindowGone, ReadWindowProcessFacts(0).path.reason);
}

TEST(ProcessFactsTest, AProcessThatEndedIsNotTakenFromWhatWasKept) {
    Fixture fixture;
    ASSERT_TRUE(fixture.Start("pages_props"));
    DWORD id = fixture.Id();
    ASSERT_TRUE(ReadProcessFacts(id).path.Known());
    // Terminate waits until the process has ended.
    fixture.Process().Terminate();
    ASSERT_TRUE(WaitProcessEnds(id, 10000));
    ProcessFacts facts = ReadProcessFacts(id);
    EXPECT_FALSE(facts.path.Known());
}

// What a program of higher integrity gives one of lower: its process cannot be opened. Its
// identifier still shows; what needs the process says access is denied.
TEST(ProcessFactsTest, AProcessThatCannotBeOpenedSaysAccessIsDenied) {
    Fixture fixture;
    ASSERT_TRUE(fixture.Start("process_locked"));
    HWND window = fixture.Window(ProcessMain);
    ASSERT_TRUE(window);
    ProcessFacts facts = ReadWindowProcessFacts(window);
    ASSERT_TRUE(facts.processId.Known());
    EXPECT_EQ(fixture.Id(), facts.processId.value);
    EXPECT_EQ(Reason::AccessDenied, facts.path.reason);
    EXPECT_EQ(Reason::AccessDenied, facts.imageName.reason);
    EXPECT_EQ(Reason::AccessDenied, facts.parentId.reason);
    EXPECT_EQ(Reason::AccessDenied, facts.integrity.reason);
    EXPECT_EQ(Reason::AccessDenied, facts.elevated.reason);
    // On 32-bit Windows every process is 32-bit, whether or not it can be asked.
    ASSERT_TRUE(facts.bitness.Known());
    EXPECT_EQ(Bitness::Bits32, facts.bitness.value);
}

TEST(ProcessFactsTest, IntegrityLevelsFollowTheirLabels) {
    struct Case {
        DWORD rid;
        bool appContainer;
        IntegrityLevel level;
    };
    const Case cases[] = {
        {0x0000, false, IntegrityLevel::Untrusted},   {0x1000, false, IntegrityLevel::Low},
        {0x1fff, false, IntegrityLevel::Low},         {0x2000, false, IntegrityLevel::Medium},
        {0x2100, false, IntegrityLevel::Medium},      {0x3000, false, IntegrityLevel::High},
        {0x4000, false, IntegrityLevel::System},      {0x5000, false, IntegrityLevel::System},
        {0x1000, true, IntegrityLevel::AppContainer}, {0x0000, true, IntegrityLevel::AppContainer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.level, IntegrityLevelFromLabel(c.rid, c.appContainer)) << std::hex << c.rid;
}

TEST(ProcessFactsTest, TheImageNameIsThePathsLastPart) {
    EXPECT_EQ(L"notepad.exe", ImageNameOfPath(L"C:\\windows\\system32\\notepad.exe"));
    EXPECT_EQ(L"a.exe", ImageNameOfPath(L"\\\\?\\D:\\x y/a.exe"));
    EXPECT_EQ(L"plain.exe", ImageNameOfPath(L"plain.exe"));
}

} // namespace
