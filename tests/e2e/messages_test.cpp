// The message log end to end: Tvix's Messages window opened on a window of the fixture records
// what the fixture sends and posts itself and what real input brings, in order, named, with the
// exact parameters and results, within the scope picked; it lets go of everything it set in the
// target when the log is closed, when the window or its thread ends; and hostile senders of the
// recorder's messages cannot make it write outside a buffer.
#include "hook/MessageLogShared.h"
#include "res/resource.h"
#include "tests/e2e/MessagesSequence.h"
#include "tests/fixture/MessagesProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/Clipboard.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MessagesDriver.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/Paths.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/SettingsKey.h"
#include "tests/support/TreeDriver.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tvixtest;

namespace {

class MessagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("messages"));
        main = fixture.Window(MessagesMain);
        child = fixture.Window(MessagesChild);
        other = fixture.Window(MessagesOther);
        ASSERT_TRUE(main && child && other);
        baseViews = fixture.Command(MessagesMappedViews);
        ASSERT_TRUE(tvix.StartEnglish());
    }
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }

    // Spies on the window, freezes, and opens the Messages window on it.
    HWND OpenOn(HWND window) {
        if (tvix.Text(IDC_HOOK) == "&Hook") {
            ClickSteadily(tvix.Control(IDC_HOOK));
            if (!WaitForText(tvix, IDC_HOOK, "&Unhook")) return 0;
        }
        if (!SpyOn(tvix, window)) return 0;
        ClickSteadily(tvix.Control(IDC_HOOK));
        if (!WaitForText(tvix, IDC_HOOK, "&Hook")) return 0;
        return OpenMessagesFromButton(tvix);
    }

    LRESULT Views() const { return fixture.Command(MessagesMappedViews) - baseViews; }

    // The lines of one run of the sequence in a log cleared right before it. The activation that
    // the copy's click brings comes before the clear.
    std::vector<CopiedLine> FreshRun(HWND messages) {
        ParkCursor();
        CopyAllLines(messages);
        ClearLines(messages);
        fixture.Command(MessagesRunSequence);
        return CopyAllLines(messages, IsEndMarker);
    }

    Fixture fixture;
    Tvix tvix;
    HWND main = 0, child = 0, other = 0;
    LRESULT baseViews = 0;
};

struct ScopeCase {
    int scope;
    const char* what;
    bool child, thread;
};

const ScopeCase scopeCases[] = {
    {LogScopeWindow, "the window alone", false, false},
    {LogScopeChildren, "the window and its children", true, false},
    {LogScopeThread, "the whole thread", true, true},
};

TEST_F(MessagesTest, EachScopeShowsTheKnownSequenceInOrderAndNothingElse) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    EXPECT_EQ(1, Views()) << "the log's memory is mapped in the target while it is open";
    CopiedLine header = CopiedHeader(messages);
    EXPECT_EQ((CopiedLine{"Time (µs)", "Window", "Type", "Message", "wParam", "lParam", "Result",
                          "Parameters"}),
              header);
    for (const ScopeCase& c : scopeCases) {
        SCOPED_TRACE(c.what);
        PickScope(messages, c.scope);
        ParkCursor();
        // The activation that the copy's click brings comes before the sequence.
        CopyAllLines(messages);
        ClearLines(messages);
        const unsigned long long text = (unsigned long long)fixture.Command(MessagesRunSequence);

        std::vector<Expected> expected =
            ExpectedSequence(c.scope, SequenceWindows{main, child, other}, text, false);
        std::vector<CopiedLine> lines = CopyAllLines(messages, IsEndMarker);
        ExpectSequence(lines, expected, false);
        if (HasFatalFailure()) return;
        EXPECT_EQ("text at " + Hex(text), lines[messagesUserCount + 1][Parameters]);
    }
    CloseMessages(messages);
    EXPECT_TRUE(WaitFor([&] { return Views() == 0; })) << "the target keeps none of the log";
}

TEST_F(MessagesTest, RealMouseAndKeyInputShowWithTheirPositionsAndCodes) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    CopyAllLines(messages);
    ClearLines(messages);
    POINT client = {40, 50};
    POINT screen = client;
    ClientToScreen(main, &screen);
    ClickAtSteadily(screen.x, screen.y);
    ASSERT_TRUE(fixture.Command(MessagesFocusMain));
    PressKey('Q');
    ASSERT_TRUE(WaitFor([&] { return fixture.Count(MessagesChars) >= 1; }));
    // A message sent from another process, with its result.
    ASSERT_EQ(20, SendBounded(main, WM_USER + 2, 2, 0x200));

    std::vector<CopiedLine> lines = CopyAllLines(messages, [](const CopiedLine& line) {
        return line.size() == 8 && line[Message] == "WM_USER+2";
    });
    std::string point = Hex(MAKELPARAM(client.x, client.y));
    size_t hit = FindLine(lines, 0, "Sent", "WM_NCHITTEST");
    ASSERT_LT(hit, lines.size());
    EXPECT_EQ("0x00000001", lines[hit][Result]) << "HTCLIENT";
    size_t down = FindLine(lines, hit, "Posted", "WM_LBUTTONDOWN");
    ASSERT_LT(down, lines.size());
    EXPECT_EQ(point, lines[down][LParam]);
    EXPECT_EQ("0x00000001", lines[down][WParam]);
    EXPECT_EQ("x=40 y=50 keys=MK_LBUTTON", lines[down][Parameters]);
    size_t up = FindLine(lines, down, "Posted", "WM_LBUTTONUP");
    ASSERT_LT(up, lines.size());
    EXPECT_EQ(point, lines[up][LParam]);
    size_t key = FindLine(lines, up, "Posted", "WM_KEYDOWN", Hex('Q'));
    ASSERT_LT(key, lines.size());
    EXPECT_EQ(0u, lines[key][Parameters].find("vk=0x51 repeat=1"));
    size_t character = FindLine(lines, key, "Posted", "WM_CHAR", Hex('q'));
    ASSERT_LT(character, lines.size());
    EXPECT_EQ(0u, lines[character][Parameters].find("char=0x0071 'q'"));
    EXPECT_LT(character, FindLine(lines, key, "Posted", "WM_KEYUP", Hex('Q')));
    size_t sent = FindLine(lines, 0, "Sent", "WM_USER+2");
    ASSERT_LT(sent, lines.size());
    EXPECT_EQ("0x00000200", lines[sent][LParam]);
    if (ResultsOfOtherProcessesSendsShown()) EXPECT_EQ("0x00000014", lines[sent][Result]);
}

TEST_F(MessagesTest, AThreadThatEndsWhileLoggedKeepsNothingOfTheLog) {
    HWND ending = (HWND)fixture.Command(MessagesThreadWindow);
    ASSERT_TRUE(ending);
    HWND messages = OpenOn(ending);
    ASSERT_TRUE(messages);
    EXPECT_EQ(1, Views());
    fixture.Command(MessagesEndThread);
    EXPECT_TRUE(WaitFor([&] {
        return MessagesStatus(messages).find("The window was destroyed.") != std::string::npos;
    })) << MessagesStatus(messages);
    EXPECT_TRUE(WaitFor([&] { return Views() == 0; }));
    std::vector<CopiedLine> lines = CopyAllLines(messages, [](const CopiedLine& line) {
        return line.size() == 8 && line[Message] == "WM_NCDESTROY";
    });
    size_t close = FindLine(lines, 0, "Posted", "WM_CLOSE");
    size_t destroy = FindLine(lines, close, "Sent", "WM_DESTROY");
    EXPECT_LT(destroy, FindLine(lines, destroy, "Sent", "WM_NCDESTROY"));
}

// The recorder's hooks set on the logged thread a second time, as a second Tvix logging there
// would, or as under Wine a killed companion's stay beside a new one's: each message still shows
// once.
TEST_F(MessagesTest, ASecondCopyOfTheRecordersHooksOnTheThreadShowsNothingTwice) {
    DWORD thread = GetWindowThreadProcessId(main, 0);
    HMODULE library = LoadLibraryA(HookLibraryPath().c_str());
    ASSERT_TRUE(library);
    // Through void*: a procedure's address is looked up untyped.
    HOOKPROC sent = (HOOKPROC)(void*)GetProcAddress(library, TVIX_RECORD_SENT_EXPORT);
    HOOKPROC posted = (HOOKPROC)(void*)GetProcAddress(library, TVIX_RECORD_POSTED_EXPORT);
    ASSERT_TRUE(sent && posted);
    {
        HookHandle second(SetWindowsHookExW(WH_CALLWNDPROCRET, sent, library, thread));
        HookHandle secondPosted(SetWindowsHookExW(WH_GETMESSAGE, posted, library, thread));
        ASSERT_TRUE(second && secondPosted);
        HWND messages = OpenOn(main);
        ASSERT_TRUE(messages);
        for (int scope : {(int)LogScopeWindow, (int)LogScopeThread}) {
            SCOPED_TRACE(scope);
            PickScope(messages, scope);
            ParkCursor();
            CopyAllLines(messages);
            ClearLines(messages);
            LRESULT text = fixture.Command(MessagesRunSequence);
            ExpectSequence(CopyAllLines(messages, IsEndMarker),
                           ExpectedSequence(scope, {main, child, other}, text, false), false);
        }
        CloseMessages(messages);
        EXPECT_TRUE(WaitFor([&] { return Views() == 0; }));
    }
    FreeLibrary(library);
}

TEST_F(MessagesTest, SeveralLogsAtOnceEachKeepTheirOwnWindow) {
    HWND first = OpenOn(main);
    ASSERT_TRUE(first);
    HWND second = OpenOn(other);
    ASSERT_TRUE(second);
    EXPECT_EQ(2, Views());
    ParkCursor();
    CopyAllLines(first);
    CopyAllLines(second);
    ClearLines(first);
    ClearLines(second);
    fixture.Command(MessagesRunSequence);
    std::vector<CopiedLine> mainLines = CopyAllLines(first, IsEndMarker);
    std::vector<CopiedLine> otherLines = CopyAllLines(second, [](const CopiedLine& line) {
        return line.size() == 8 && line[Message] == Offset("WM_USER", messagesOtherOffset);
    });
    EXPECT_LT(FindLine(mainLines, 0, "Sent", "WM_SETTEXT"), mainLines.size());
    EXPECT_EQ(mainLines.size(), FindLine(mainLines, 0, "Sent", "WM_USER+60"));
    EXPECT_LT(FindLine(otherLines, 0, "Sent", "WM_USER+60"), otherLines.size());
    EXPECT_EQ(otherLines.size(), FindLine(otherLines, 0, "Sent", "WM_SETTEXT"));
    CloseMessages(first);
    EXPECT_TRUE(WaitFor([&] { return Views() == 1; }));
    CloseMessages(second);
    EXPECT_TRUE(WaitFor([&] { return Views() == 0; }));
}

} // namespace

// ---- Hostile senders of the recorder's messages ------------------------------------------------

// A section of the driver's own, shaped like a log's memory of `bytes`, offered to the fixture's
// window: what a program that can give the target a handle might send.
struct CraftedSection {
    KernelHandle section;
    MappedView view;
    MessageLogHeader* header = nullptr;

    bool Make(DWORD bytes, unsigned int capacity, HWND window, unsigned int cookie,
              MessageLogScope scope = LogScopeThread) {
        section.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, 0, PAGE_READWRITE, 0, bytes, 0));
        if (!section) return false;
        view.reset(MapViewOfFile(section.get(), FILE_MAP_WRITE, 0, 0, 0));
        if (!view) return false;
        unsigned char* bytesAt = (unsigned char*)view.get();
        for (DWORD i = 0; i < bytes; ++i)
            bytesAt[i] = 0xA5;
        header = (MessageLogHeader*)view.get();
        MessageLogHeader offer = {};
        offer.magic = messageLogMagic;
        offer.version = messageLogVersion;
        offer.headerSize = sizeof(MessageLogHeader);
        offer.recordSize = sizeof(MessageLogRecord);
        offer.capacity = capacity;
        offer.scope = scope;
        offer.thread = GetWindowThreadProcessId(window, 0);
        offer.cookie = cookie;
        offer.window = (unsigned long long)(ULONG_PTR)window;
        offer.tvixProcess = GetCurrentProcessId();
        offer.state = LogOffered;
        *header = offer;
        return true;
    }
    // True when nothing after the first `used` bytes was written.
    bool IntactAfter(size_t used, size_t bytes) const {
        const unsigned char* bytesAt = (const unsigned char*)view.get();
        for (size_t i = used; i < bytes; ++i)
            if (bytesAt[i] != 0xA5) return false;
        return true;
    }
};

UINT AttachMessage() {
    return RegisterWindowMessageA(TVIX_LOG_ATTACH_NAME);
}

UINT DetachMessage() {
    return RegisterWindowMessageA(TVIX_LOG_DETACH_NAME);
}

HANDLE GiveHandle(HANDLE process, HANDLE handle) {
    HANDLE there = 0;
    DuplicateHandle(GetCurrentProcess(), handle, process, &there, FILE_MAP_READ | FILE_MAP_WRITE,
                    FALSE, 0);
    return there;
}

TEST_F(MessagesTest, HostileAttachesAndDetachesNeitherWriteOutsideABufferNorStopTheLog) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    ASSERT_EQ(1, Views());
    HANDLE process = fixture.Process().Handle();
    const WPARAM ownSection = (WPARAM)fixture.Command(MessagesOwnSection);
    ASSERT_TRUE(ownSection);

    // A ring that claims far more records than its section holds.
    CraftedSection oversized;
    ASSERT_TRUE(oversized.Make(8192, messageLogMaxCapacity, main, 0x5151));
    // A ring of the fixture's own thread whose offer names another window.
    CraftedSection elsewhere;
    ASSERT_TRUE(elsewhere.Make(4096, 4, other, 0x5252));

    struct Hostile {
        const char* what;
        WPARAM handle;
        LPARAM cookie;
    } hostiles[] = {
        {"a handle value that names nothing there", 0x7ff0, 0},
        {"a handle of the driver's own, not given to the fixture", (WPARAM)oversized.section.get(),
         0x5151},
        {"the fixture's own section", ownSection, 0},
        {"a ring larger than its section", (WPARAM)GiveHandle(process, oversized.section.get()),
         0x5151},
        {"an offer for another window", (WPARAM)GiveHandle(process, elsewhere.section.get()),
         0x5252},
        {"an offer with a wrong cookie", (WPARAM)GiveHandle(process, elsewhere.section.get()), 1},
    };
    for (const Hostile& h : hostiles) {
        SCOPED_TRACE(h.what);
        SendBounded(main, AttachMessage(), h.handle, h.cookie);
        ASSERT_TRUE(Answers(main));
        EXPECT_EQ(1, Views()) << "nothing more is mapped in the fixture";
        EXPECT_EQ(1, fixture.Command(MessagesOwnSectionIntact));
        EXPECT_EQ((LONG)LogOffered, oversized.header->state);
        EXPECT_EQ((LONG)LogOffered, elsewhere.header->state);
    }
    EXPECT_TRUE(oversized.IntactAfter(sizeof(MessageLogHeader), 8192));
    EXPECT_TRUE(elsewhere.IntactAfter(sizeof(MessageLogHeader), 4096));
    // Detaches with cookies other than the log's end nothing.
    for (LPARAM cookie : {0L, 1L, 0x5151L, -1L})
        SendBounded(main, DetachMessage(), 0, cookie);
    std::vector<CopiedLine> lines = FreshRun(messages);
    EXPECT_LT(FindLine(lines, 0, "Sent", "WM_SETTEXT"), lines.size()) << "the log goes on";
    EXPECT_EQ(std::string::npos, MessagesStatus(messages).find("ended"));
}

TEST_F(MessagesTest, ARingWhoseReaderLiesIsWrittenOnlyWithinItselfAndCountsWhatItDrops) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    HANDLE process = fixture.Process().Handle();
    const unsigned int capacity = 4;
    const size_t used = sizeof(MessageLogHeader) + capacity * sizeof(MessageLogRecord);
    struct Reader {
        const char* what;
        LONG read;
    } readers[] = {
        {"a reader that took nothing", 0},
        {"a reader far ahead of the writer", (LONG)0x80000000},
        {"a reader one behind the start", -1},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.what);
        CraftedSection ring;
        ASSERT_TRUE(ring.Make(4096, capacity, main, 0x6161, LogScopeWindow));
        ring.header->read = r.read;
        SendBounded(main, AttachMessage(), (WPARAM)GiveHandle(process, ring.section.get()), 0x6161);
        ASSERT_TRUE(WaitFor([&] { return ring.header->state == LogAttached; }));
        EXPECT_EQ(2, Views());
        const int sent = 50;
        ASSERT_EQ(sent, fixture.Command(MessagesSendMany, sent));
        EXPECT_TRUE(ring.IntactAfter(used, 4096)) << "nothing past the ring";
        // Each message either written or counted as lost.
        EXPECT_EQ(sent, ring.header->written + ring.header->lost);
        SendBounded(main, DetachMessage(), 0, 0x6161);
        ASSERT_TRUE(WaitFor([&] { return ring.header->state == LogReleased; }));
        EXPECT_EQ(1, Views());
    }
}

// ---- The controls ---------------------------------------------------------------------------

namespace {

size_t Count(const std::vector<CopiedLine>& lines, const std::string& message) {
    size_t count = 0;
    for (const CopiedLine& line : lines)
        if (line.size() > Message && line[Message] == message) ++count;
    return count;
}

void Press(HWND messages, int id) {
    ASSERT_TRUE(PressButton(FindDescendant(messages, id)));
}

} // namespace

TEST_F(MessagesTest, GroupsAndHiddenMessagesFilterWhatIsShownAndShowAllBringsItBack) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    std::vector<CopiedLine> all = FreshRun(messages);
    ASSERT_EQ(1u, Count(all, "WM_SETTEXT"));
    // Every line of the sequence is in the group Other: without it nothing of it shows.
    Press(messages, IDC_MSG_OTHER);
    EXPECT_TRUE(WaitFor(
        [&] { return CheckState(FindDescendant(messages, IDC_MSG_OTHER)) == BST_UNCHECKED; }));
    std::vector<CopiedLine> none = CopyAllLines(messages);
    EXPECT_EQ(0u, Count(none, "WM_SETTEXT"));
    EXPECT_EQ(0u, Count(none, MESSAGES_REGISTERED_NAME));
    Press(messages, IDC_MSG_OTHER);
    EXPECT_EQ(all.size(), CopyAllLines(messages).size());

    // The line of WM_SETTEXT selected with the keyboard, then hidden.
    HWND list = FindDescendant(messages, IDC_MSG_LIST);
    ASSERT_TRUE(ClickToFocus(list));
    PressKey(VK_HOME);
    for (int i = 0; i < messagesUserCount + 1; ++i)
        PressKey(VK_DOWN);
    Press(messages, IDC_MSG_HIDE);
    std::vector<CopiedLine> hidden = CopyAllLines(messages);
    EXPECT_EQ(0u, Count(hidden, "WM_SETTEXT"));
    EXPECT_EQ(all.size() - 1, hidden.size());
    Press(messages, IDC_MSG_SHOW_ALL);
    EXPECT_EQ(1u, Count(CopyAllLines(messages), "WM_SETTEXT"));
}

TEST_F(MessagesTest, PauseShowsNothingNewUntilResumedAndSaysHowMuchItLeftOut) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    ParkCursor();
    CopyAllLines(messages);
    ClearLines(messages);
    Press(messages, IDC_MSG_PAUSE);
    ASSERT_TRUE(
        WaitFor([&] { return WindowText(FindDescendant(messages, IDC_MSG_PAUSE)) == "&Resume"; }));
    fixture.Command(MessagesRunSequence);
    const size_t sequence = ExpectedSequence(LogScopeWindow, {main, child, other}, 0, false).size();
    const std::string leftOut = std::to_string(sequence) + " not shown while paused";
    EXPECT_TRUE(WaitFor([&] {
        return MessagesStatus(messages).find(leftOut) != std::string::npos;
    })) << MessagesStatus(messages);
    Press(messages, IDC_MSG_PAUSE);
    ASSERT_TRUE(
        WaitFor([&] { return WindowText(FindDescendant(messages, IDC_MSG_PAUSE)) == "&Pause"; }));
    fixture.Command(MessagesRunSequence);
    std::vector<CopiedLine> lines = CopyAllLines(messages, IsEndMarker);
    EXPECT_EQ(1u, Count(lines, MESSAGES_REGISTERED_NAME)) << "only the run after the resume";
}

// What a chord of the main dialog gives, seen from outside.
enum class ChordGives { MessagesWindow, WindowsWindow, Report, FieldValue };

struct ChordCase {
    const char* what;
    std::vector<WORD> keys;
    bool onTab; // pressed with the tab control focused, else with a page's field
    ChordGives gives;
};

const ChordCase chordCases[] = {
    {"Ctrl+M in a field", {VK_CONTROL, 'M'}, false, ChordGives::MessagesWindow},
    {"Ctrl+M on the tabs", {VK_CONTROL, 'M'}, true, ChordGives::MessagesWindow},
    {"Ctrl+T on the tabs", {VK_CONTROL, 'T'}, true, ChordGives::WindowsWindow},
    {"Ctrl+Shift+C on the tabs", {VK_CONTROL, VK_SHIFT, 'C'}, true, ChordGives::Report},
    {"Ctrl+C in a field", {VK_CONTROL, 'C'}, false, ChordGives::FieldValue},
};

// The chords act wherever the main dialog's focus is: in a page's field or on the tab control.
TEST_F(MessagesTest, ChordsOfTheMainDialogActFromItsFieldsAndFromItsTabs) {
    ASSERT_TRUE(SpyOn(tvix, main));
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Hook"));
    HWND tab = tvix.Control(IDC_TAB);
    for (const ChordCase& c : chordCases) {
        SCOPED_TRACE(c.what);
        for (HWND open : MessagesWindows(tvix.Id()))
            CloseMessages(open);
        if (HWND tree = TreeWindowOf(tvix)) PostMessageW(tree, WM_CLOSE, 0, 0);
        ASSERT_TRUE(
            WaitFor([&] { return MessagesWindows(tvix.Id()).empty() && !TreeWindowOf(tvix); }));
        const std::wstring marker = L"before the chord";
        ASSERT_TRUE(SetClipboardText(marker));
        if (c.onTab) {
            SelectTab(tvix, 0);
            ASSERT_TRUE(WaitFor([&] { return FocusOf(tab) == tab; }));
        } else {
            ASSERT_TRUE(ClickToFocus(tvix.Control(IDC_WINDOW_TEXT)));
        }
        PressKeys(c.keys);
        switch (c.gives) {
        case ChordGives::MessagesWindow: {
            std::vector<HWND> opened;
            ASSERT_TRUE(WaitFor([&] {
                opened = MessagesWindows(tvix.Id());
                return opened.size() == 1;
            }));
            EXPECT_EQ("Messages: " + Hex((ULONG_PTR)main) + " TvixMessagesTarget",
                      WindowText(opened[0]));
            break;
        }
        case ChordGives::WindowsWindow:
            EXPECT_TRUE(WaitFor([&] { return TreeWindowOf(tvix) != 0; }));
            break;
        case ChordGives::Report:
            EXPECT_TRUE(WaitFor([&] {
                return ClipboardText().find(L"TvixMessagesTarget") != std::wstring::npos;
            })) << Utf8(ClipboardText());
            break;
        case ChordGives::FieldValue:
            EXPECT_TRUE(WaitFor([&] { return ClipboardText() == L"main"; }))
                << Utf8(ClipboardText());
            break;
        }
    }
}

TEST_F(MessagesTest, SaveWritesTheLinesShownAsUtf8WithTheHeader) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    std::vector<CopiedLine> copied = FreshRun(messages);
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + "tvix-messages-save.txt";
    DeleteFileA(path.c_str());
    Press(messages, IDC_MSG_SAVE);
    HWND box = 0;
    ASSERT_TRUE(WaitFor([&] {
        box = FindProcessDialog(tvix.Id(), 0x47c); // the file name box of the save dialog
        if (!box) box = FindProcessDialog(tvix.Id(), 0x480);
        return box != 0;
    }));
    TypeCharacters(std::wstring(path.begin(), path.end()));
    PressKey(VK_RETURN);
    ASSERT_TRUE(
        WaitFor([&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    std::string bytes;
    ASSERT_TRUE(WaitFor([&] {
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, 0, OPEN_EXISTING, 0, 0);
        if (file == INVALID_HANDLE_VALUE) return false;
        char buffer[65536];
        DWORD got = 0;
        ReadFile(file, buffer, sizeof buffer, &got, 0);
        CloseHandle(file);
        bytes.assign(buffer, got);
        return got > 3;
    }));
    ASSERT_EQ("\xEF\xBB\xBF", bytes.substr(0, 3));
    EXPECT_EQ(3u, bytes.find("Time (µs)\tWindow\tType\tMessage", 3));
    std::string registered;
    for (const CopiedLine& line : copied)
        if (line[Message] == MESSAGES_REGISTERED_NAME) {
            for (size_t i = 0; i < line.size(); ++i)
                registered += (i ? "\t" : "") + line[i];
        }
    EXPECT_NE(std::string::npos, bytes.find(registered + "\r\n"));
    DeleteFileA(path.c_str());
}

TEST_F(MessagesTest, TheRussianWindowReadsInRussian) {
    ASSERT_TRUE(tvix.Close());
    std::vector<SettingValue> russian = FullSettings({Dword("Language", 1)});
    ASSERT_TRUE(tvix.Start(&russian));
    ASSERT_TRUE(SpyOn(tvix, main));
    ClickSteadily(tvix.Control(IDC_HOOK));
    ASSERT_TRUE(WaitForText(tvix, IDC_HOOK, "&Ловить"));
    EXPECT_EQ("&Сообщения", tvix.Text(IDC_SHOW_MESSAGES));
    HWND messages = OpenMessagesFromButton(tvix);
    ASSERT_TRUE(messages);
    EXPECT_EQ(0u, WindowText(messages).find("Сообщения: "));
    EXPECT_EQ((CopiedLine{"Время (мкс)", "Окно", "Вид", "Сообщение", "wParam", "lParam",
                          "Результат", "Параметры"}),
              CopiedHeader(messages));
    EXPECT_EQ("&Пауза", WindowText(FindDescendant(messages, IDC_MSG_PAUSE)));
    ParkCursor();
    ClearLines(messages);
    fixture.Command(MessagesRunSequence);
    std::vector<CopiedLine> lines = CopyAllLines(messages, IsEndMarker);
    ASSERT_LE(2u, lines.size());
    EXPECT_EQ("Послано", lines.front()[Kind]);
    EXPECT_EQ("В очереди", lines[FindLine(lines, 0, "В очереди", Offset("WM_APP", 1))][Kind]);
    EXPECT_EQ("Мышь", WindowText(FindDescendant(messages, IDC_MSG_MOUSE)));
}

namespace {

bool StandsAt(HWND window, const RECT& place) {
    RECT rect = WindowRect(window);
    return EqualRect(&rect, &place) != FALSE;
}

} // namespace

TEST_F(MessagesTest, TheWindowsPlaceIsKeptInAValueOfItsOwnAndComesBack) {
    HWND messages = OpenOn(main);
    ASSERT_TRUE(messages);
    // Moved and sized as a user's drag would leave it.
    RECT place = {60, 520, 760, 900};
    SetWindowPos(messages, 0, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor([&] { return StandsAt(messages, place); }));
    CloseMessages(messages);
    ASSERT_TRUE(WaitFor([&] { return MessagesWindows(tvix.Id()).empty(); }));
    std::vector<BYTE> kept;
    for (const SettingValue& v : SnapshotSettings())
        if (v.name == "MessagesWindowPlace" && v.type == REG_BINARY) kept = v.bytes;
    ASSERT_EQ(sizeof place, kept.size());
    EXPECT_EQ(0, memcmp(&place, kept.data(), sizeof place)) << "left, top, right, bottom";
    HWND again = OpenOn(main);
    ASSERT_TRUE(again);
    EXPECT_TRUE(StandsAt(again, place));
}
