// Implementation of the Messages window's driver.
#include "MessagesDriver.h"
#include "BoundedSend.h"
#include "Clipboard.h"
#include "ControlInput.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "RemoteControls.h"
#include "TvixTexts.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "res/resource.h"
#include <algorithm>

namespace tvixtest {

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return parts;
}

struct Search {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK TakeMessagesWindow(HWND window, LPARAM parameter) {
    Search* search = (Search*)parameter;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process && IsWindowVisible(window) &&
        FindDescendant(window, IDC_MSG_LIST))
        search->found.push_back(window);
    return TRUE;
}

std::vector<std::string> CopiedText(HWND messages) {
    HWND list = FindDescendant(messages, IDC_MSG_LIST);
    SetClipboardText(L"-");
    // Another Messages window may stand over this one.
    SetForegroundWindow(messages);
    WaitFor([&] { return GetForegroundWindow() == messages; }, 2000);
    if (!ClickToFocus(list)) return {};
    PressKeys({VK_CONTROL, 'A'});
    PressKeys({VK_CONTROL, 'C'});
    std::wstring text;
    WaitFor(
        [&] {
            text = ClipboardText();
            return text != L"-";
        },
        3000);
    std::vector<std::string> lines = Split(Utf8(text), "\r\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

} // namespace

std::vector<HWND> MessagesWindows(DWORD tvixProcess) {
    Search search = {tvixProcess, {}};
    EnumWindows(TakeMessagesWindow, (LPARAM)&search);
    return search.found;
}

HWND OpenMessagesFromButton(const Tvix& tvix) {
    std::vector<HWND> before = MessagesWindows(tvix.Id());
    HWND opened = 0;
    PressUntil(tvix.Control(IDC_SHOW_MESSAGES), [&] {
        for (HWND window : MessagesWindows(tvix.Id()))
            if (std::find(before.begin(), before.end(), window) == before.end()) opened = window;
        return opened != 0;
    });
    return opened;
}

void PickScope(HWND messages, int scope) {
    HWND combo = FindDescendant(messages, IDC_MSG_SCOPE);
    SendBounded(combo, CB_SETCURSEL, scope, 0);
    SendBounded(messages, WM_COMMAND, MAKEWPARAM(IDC_MSG_SCOPE, CBN_SELCHANGE), (LPARAM)combo,
                5000);
    ClearLines(messages);
}

void ClearLines(HWND messages) {
    HWND clear = FindDescendant(messages, IDC_MSG_CLEAR);
    SendBounded(messages, WM_COMMAND, MAKEWPARAM(IDC_MSG_CLEAR, BN_CLICKED), (LPARAM)clear);
}

std::vector<CopiedLine> CopyAllLines(HWND messages, bool (*until)(const CopiedLine& line),
                                     DWORD timeoutMs) {
    std::vector<CopiedLine> lines;
    WaitFor(
        [&] {
            lines.clear();
            std::vector<std::string> text = CopiedText(messages);
            for (size_t i = 1; i < text.size(); ++i)
                lines.push_back(Split(text[i], "\t"));
            if (!until) return !text.empty();
            return std::any_of(lines.begin(), lines.end(), until);
        },
        timeoutMs);
    return lines;
}

CopiedLine CopiedHeader(HWND messages) {
    std::vector<std::string> text = CopiedText(messages);
    return text.empty() ? CopiedLine() : Split(text[0], "\t");
}

std::string MessagesStatus(HWND messages) {
    return WindowText(FindDescendant(messages, IDC_MSG_STATUS));
}

bool ResultsOfOtherProcessesSendsShown() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") == 0;
}

void CloseMessages(HWND messages) {
    SendBounded(messages, WM_SYSCOMMAND, SC_CLOSE, 0, 5000);
}

} // namespace tvixtest
