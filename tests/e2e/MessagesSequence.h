// The fixture's known sequence as the Messages window must show it, in either bitness: the lines
// expected for a scope, and the check of copied lines against them.
#pragma once

#include "hook/MessageLogShared.h"
#include "tests/fixture/MessagesProtocol.h"
#include "tests/support/MessagesDriver.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tvixtest {

enum Column { Time, Window, Kind, Message, WParam, LParam, Result, Parameters };

// A word as the log writes it: 8 digits, or 16 for a 64-bit thread.
inline std::string Hex(unsigned long long value, bool wide = false) {
    char text[24];
    if (wide)
        wsprintfA(text, "0x%08X%08X", (DWORD)(value >> 32), (DWORD)value);
    else
        wsprintfA(text, "0x%08X", (DWORD)value);
    return text;
}

inline std::string Offset(const char* base, unsigned int n) {
    return std::string(base) + "+" + std::to_string(n);
}

inline bool IsEndMarker(const CopiedLine& line) {
    return line.size() > Message && line[Message] == Offset("WM_APP", messagesEndOffset);
}

// The first line from `from` on of that kind and message (and wParam, when given); the number of
// lines when there is none.
inline size_t FindLine(const std::vector<CopiedLine>& lines, size_t from, const char* kind,
                       const std::string& message, const std::string& wParam = "") {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].size() == 8 && lines[i][Kind] == kind && lines[i][Message] == message &&
            (wParam.empty() || lines[i][WParam] == wParam))
            return i;
    return lines.size();
}

struct Expected {
    HWND window; // 0: the fixture's control window, whose handle the driver does not know
    const char* kind;
    std::string message;
    unsigned long long wParam, lParam;
    std::string result; // "" for a posted message; for the control window's line, its address
};

struct SequenceWindows {
    HWND main, child, other;
};

// The lines of the sequence within the scope; `text` is the address WM_SETTEXT carried.
inline std::vector<Expected> ExpectedSequence(int scope, const SequenceWindows& w,
                                              unsigned long long text, bool wide) {
    std::vector<Expected> expected;
    expected.push_back({w.main, "Sent", MESSAGES_REGISTERED_NAME, messagesRegisteredWParam,
                        messagesRegisteredLParam, Hex(messagesRegisteredResult, wide)});
    for (unsigned int n = 1; n <= messagesUserCount; ++n)
        expected.push_back({w.main, "Sent", Offset("WM_USER", n), n, n * 0x100, Hex(n * 10, wide)});
    expected.push_back({w.main, "Sent", "WM_SETTEXT", 0, text, Hex(1, wide)});
    if (scope >= LogScopeChildren)
        expected.push_back(
            {w.child, "Sent", Offset("WM_USER", messagesChildOffset), 0, 0, Hex(0, wide)});
    if (scope == LogScopeThread) {
        expected.push_back(
            {w.other, "Sent", Offset("WM_USER", messagesOtherOffset), 0, 0, Hex(0, wide)});
        // The driver's own command to the fixture's control window, answered with the address.
        expected.push_back({0, "Sent", "WM_APP+4", MessagesRunSequence, 0, Hex(text, wide)});
    }
    for (unsigned int n = 1; n <= messagesAppCount; ++n)
        expected.push_back({w.main, "Posted", Offset("WM_APP", n), n, 0, ""});
    expected.push_back({w.main, "Posted", Offset("WM_APP", messagesEndOffset), 0, 0, ""});
    return expected;
}

// The copied lines up to the end marker are exactly the expected ones, in order, their times
// going forward.
inline void ExpectSequence(const std::vector<CopiedLine>& lines,
                           const std::vector<Expected>& expected, bool wide) {
    size_t end = 0;
    while (end < lines.size() && !IsEndMarker(lines[end]))
        ++end;
    ASSERT_LT(end, lines.size()) << "the end marker never came";
    std::string shown;
    for (size_t i = 0; i <= end; ++i)
        shown += (lines[i].size() > Message ? lines[i][Message] : "?") + std::string(" ");
    ASSERT_EQ(expected.size(), end + 1) << shown;
    long long previous = -1;
    for (size_t i = 0; i <= end; ++i) {
        const CopiedLine& line = lines[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.message);
        ASSERT_EQ(8u, line.size());
        if (e.window) EXPECT_EQ(Hex((ULONG_PTR)e.window), line[Window]);
        EXPECT_EQ(e.kind, line[Kind]);
        EXPECT_EQ(e.message, line[Message]);
        EXPECT_EQ(Hex(e.wParam, wide), line[WParam]);
        EXPECT_EQ(Hex(e.lParam, wide), line[LParam]);
        // Sent from another process: see ResultsOfOtherProcessesSendsShown.
        if (e.window || ResultsOfOtherProcessesSendsShown()) EXPECT_EQ(e.result, line[Result]);
        long long micros = std::stoll(line[Time]);
        EXPECT_LE(previous, micros) << "times go forward";
        previous = micros;
    }
}

} // namespace tvixtest
