// Implementation of the end-to-end drivers' helpers.
#include "TestSupport.h"
#include "tests/fixture/FixtureProtocol.h"
#include <algorithm>

namespace tvixtest {

LRESULT SendBounded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &answer))
        return noAnswer;
    return (LRESULT)answer;
}

LRESULT SendBoundedW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, timeoutMs, &answer))
        return noAnswer;
    return (LRESULT)answer;
}

// ---- Waiting ------------------------------------------------------------------------------

void PumpMessages(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= timeoutMs) return condition();
        PumpMessages(10);
    }
}

// ---- Paths --------------------------------------------------------------------------------

std::string TestDirectory() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(0, path, MAX_PATH);
    std::string full(path, length);
    return full.substr(0, full.find_last_of("\\/"));
}

std::string TvixExePath() {
    return TestDirectory() + "\\..\\bin\\Tvix.exe";
}

std::string FixtureExePath() {
    return TestDirectory() + "\\..\\tests\\tvix_fixture.exe";
}

// ---- Settings in the registry -------------------------------------------------------------

const char settingsKey[] = "Software\\Morvo\\Tarvix";

SettingValue Dword(const std::string& name, DWORD value) {
    const BYTE* b = reinterpret_cast<const BYTE*>(&value);
    return SettingValue{name, REG_DWORD, std::vector<BYTE>(b, b + 4)};
}

SettingValue Raw(const std::string& name, DWORD type, const std::vector<BYTE>& bytes) {
    return SettingValue{name, type, bytes};
}

void DeleteSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, settingsKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, settingsKey);
}

void WriteSettings(const std::vector<SettingValue>& values) {
    DeleteSettings();
    HKEY key = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKey, 0, 0, 0, KEY_WRITE, 0, &key, 0) !=
        ERROR_SUCCESS)
        return;
    for (const SettingValue& v : values)
        RegSetValueExA(key, v.name.c_str(), 0, v.type, v.bytes.data(), (DWORD)v.bytes.size());
    RegCloseKey(key);
}

SettingValue Missing(const std::string& name) {
    return Raw(name, REG_NONE, {});
}

std::vector<SettingValue> WithOverrides(std::vector<SettingValue> values,
                                        const std::vector<SettingValue>& overrides) {
    for (const SettingValue& o : overrides) {
        auto same = std::find_if(values.begin(), values.end(),
                                 [&](const SettingValue& v) { return v.name == o.name; });
        if (same != values.end())
            *same = o;
        else
            values.push_back(o);
    }
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](const SettingValue& v) { return v.type == REG_NONE; }),
                 values.end());
    return values;
}

std::vector<SettingValue> FullSettings(const std::vector<SettingValue>& overrides) {
    return WithOverrides({Dword("Language", 1), Dword("StartHookHotKey", 0),
                          Dword("SelectionRectFlag", 1), Dword("NoSpyUnderYourself", 1),
                          Dword("DigitOut", 2027), Dword("SaveSpyState", 1),
                          Dword("ControlWindow", 0), Dword("PanelButtonState", 1)},
                         overrides);
}

bool ReadSetting(const std::string& name, DWORD* value) {
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = sizeof(DWORD);
    LONG result = RegQueryValueExA(key, name.c_str(), 0, &type, (BYTE*)value, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD && size == 4;
}

bool SettingsKeyExists() {
    HKEY key = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// ---- Processes ----------------------------------------------------------------------------

ChildProcess::~ChildProcess() {
    Terminate();
}

bool ChildProcess::Start(const std::string& exe, const std::string& arguments) {
    Terminate();
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    return CreateProcessA(0, buffer.data(), 0, 0, FALSE, 0, 0, 0, &startup, &info_) != 0;
}

bool ChildProcess::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitExit(DWORD timeoutMs, DWORD* exitCode) {
    if (!info_.hProcess) return false;
    bool ended =
        WaitFor([&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, timeoutMs);
    if (ended && exitCode) GetExitCodeProcess(info_.hProcess, exitCode);
    return ended;
}

void ChildProcess::Terminate() {
    if (!info_.hProcess) return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
    info_ = {};
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* className;
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM parameter) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->processId) return TRUE;
    if (search->className && ClassOf(window) != search->className) return TRUE;
    if (search->caption && WindowText(window) != search->caption) return TRUE;
    search->found = window;
    return FALSE;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND window, LPARAM parameter) {
    ControlSearch* search = reinterpret_cast<ControlSearch*>(parameter);
    if (GetDlgCtrlID(window) != search->id) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    return TRUE;
}

} // namespace

HWND FindProcessWindow(DWORD processId, const char* className, const char* caption) {
    WindowSearch search = {processId, className, caption, 0};
    EnumWindows(MatchTopLevel, (LPARAM)&search);
    return search.found;
}

HWND FindDescendant(HWND parent, int id) {
    ControlSearch search = {id, 0};
    EnumChildWindows(parent, MatchControl, (LPARAM)&search);
    return search.found;
}

void RegisterPlainTestClass(const char* name) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(0);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

std::vector<HWND> ThreadWindows(DWORD threadId) {
    std::vector<HWND> windows;
    EnumThreadWindows(threadId, CollectWindow, (LPARAM)&windows);
    return windows;
}

bool Tvix::Start(const std::vector<SettingValue>* settings) {
    Close();
    if (settings)
        WriteSettings(*settings);
    else
        DeleteSettings();
    return StartWithKeyAsIs();
}

bool Tvix::StartWithKeyAsIs() {
    Close();
    dialog_ = 0;
    ParkCursor();
    if (!process_.Start(TvixExePath())) return false;
    bool shown = WaitFor(
        [&] {
            dialog_ = FindProcessWindow(process_.Id(), "#32770", "Tarvix");
            return dialog_ && IsWindowVisible(dialog_);
        },
        10000);
    // The start-up sequence is over once the dialog's loop answers.
    return shown && Responsive(5000);
}

Tvix::~Tvix() {
    Close();
}

void Tvix::Close() {
    if (!process_.Running()) return;
    // Message boxes first: the dialog ends only once its nested loops are over.
    for (HWND box; (box = FindMessageBox(process_.Id())) != 0 && process_.Running();) {
        DismissMessageBox(box);
        WaitFor([&] { return !IsWindow(box); }, 1000);
    }
    if (HWND options = FindProcessWindow(process_.Id(), "#32770", nullptr);
        options && options != dialog_)
        PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
    if (!process_.WaitExit(3000)) process_.Terminate();
}

bool Tvix::StartEnglish(const std::vector<SettingValue>& overrides) {
    std::vector<SettingValue> values = overrides;
    values.insert(values.begin(), Dword("Language", 0));
    std::vector<SettingValue> settings = FullSettings(values);
    return Start(&settings);
}

HWND Tvix::Control(int id) const {
    return FindDescendant(dialog_, id);
}

std::string Tvix::Text(int id) const {
    return WindowText(Control(id));
}

void Tvix::Click(int id) const {
    ClickWindow(Control(id));
}

bool Tvix::ExitWithButton(DWORD* exitCode) {
    Click(1112);
    return process_.WaitExit(5000, exitCode);
}

bool Tvix::Responsive(DWORD timeoutMs) const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

bool Fixture::Start(const std::string& scenario) {
    control_ = 0;
    ParkCursor();
    if (!process_.Start(FixtureExePath(), scenario)) return false;
    return WaitFor(
        [&] {
            for (HWND w = FindWindowExA(HWND_MESSAGE, 0, FIXTURE_CONTROL_CLASS, 0); w;
                 w = FindWindowExA(HWND_MESSAGE, w, FIXTURE_CONTROL_CLASS, 0)) {
                DWORD process = 0;
                GetWindowThreadProcessId(w, &process);
                if (process == process_.Id()) control_ = w;
            }
            return control_ != 0;
        },
        10000);
}

HWND Fixture::Window(int role) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(control_, FXM_GETWINDOW, role, 0, SMTO_ABORTIFHUNG, 2000, &result);
    return (HWND)result;
}

LONG Fixture::Count(int counter) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(control_, FXM_GETCOUNT, counter, 0, SMTO_ABORTIFHUNG, 2000, &result);
    return (LONG)result;
}

void Fixture::ResetCounts() const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(control_, FXM_RESETCOUNTS, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

LRESULT Fixture::Command(WPARAM command, LPARAM argument) const {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(control_, FXM_COMMAND, command, argument, SMTO_ABORTIFHUNG, 5000, &result);
    return (LRESULT)result;
}

void Fixture::Hang(DWORD milliseconds) const {
    PostMessageA(control_, FXM_HANG, milliseconds, 0);
}

// ---- Input --------------------------------------------------------------------------------

namespace {

void SendMouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void SendKey(WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = (WORD)MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_DELETE:
    case VK_INSERT:
    case VK_PRIOR:
    case VK_NEXT: input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY; break;
    }
    SendInput(1, &input, sizeof input);
}

} // namespace

// Under Wine's virtual desktop each move of the pointer is reported back as input twice more:
// at once by the desktop's process with the position the cursor came from, and by the process
// whose window is under the cursor with the new position, once its thread is idle. Whichever
// comes last wins, so a plain move sometimes leaves the cursor where it was, and a late report
// can land between a button's press and release. A settled move waits for both reports, then
// puts the cursor on the point once more (which moves nothing when it is there already).
namespace {

// Marks this driver's own moves in the cursor's history, to tell them from the reports.
constexpr ULONG_PTR ownMoveTag = 0x7456584D;
// The desktop's report comes at once; it is not waited for longer than this.
constexpr DWORD desktopReportMs = 300;

void SendTaggedMove(POINT to) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Normalised coordinates: the smallest value that lands on the pixel.
    input.mi.dx = (LONG)(((LONGLONG)to.x * 65536 + width - 1) / width);
    input.mi.dy = (LONG)(((LONGLONG)to.y * 65536 + height - 1) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    input.mi.dwExtraInfo = ownMoveTag;
    SendInput(1, &input, sizeof input);
}

// Whether some program's window (not the bare desktop) lies under the point.
bool ProgramWindowAt(POINT point) {
    HWND window = WindowFromPoint(point);
    return window && window != GetDesktopWindow() &&
           GetAncestor(window, GA_ROOT) != GetDesktopWindow();
}

bool Same(const MOUSEMOVEPOINT& entry, POINT point) {
    return entry.x == point.x && entry.y == point.y;
}

bool IsOwnMoveTo(const MOUSEMOVEPOINT& entry, POINT to, DWORD since) {
    // The history's times may lag this clock by a millisecond or two.
    return Same(entry, to) && entry.dwExtraInfo == ownMoveTag && (LONG)(entry.time - since) >= -5;
}

// The cursor's history from its latest entry at the point backwards, newest first.
int HistoryFrom(POINT point, MOUSEMOVEPOINT (&history)[16]) {
    MOUSEMOVEPOINT at = {};
    at.x = point.x;
    at.y = point.y;
    int count = GetMouseMovePointsEx(sizeof at, &at, history, 16, GMMP_USE_DISPLAY_POINTS);
    return count < 0 ? 0 : count;
}

// Someone else reported the new point after this driver's move there.
bool ReportedAfterOwnMove(POINT to, DWORD since) {
    MOUSEMOVEPOINT history[16];
    int count = HistoryFrom(to, history);
    for (int i = 0; i < count; ++i) {
        if (IsOwnMoveTo(history[i], to, since)) return false;
        if (Same(history[i], to)) return true;
    }
    return false;
}

// Someone reported the old point after this driver's move away from it.
bool OldPointReportedAfter(POINT from, POINT to, DWORD since) {
    MOUSEMOVEPOINT history[16];
    int count = HistoryFrom(from, history);
    for (int i = 1; i < count; ++i)
        if (IsOwnMoveTo(history[i], to, since)) return true;
    return false;
}

bool CursorAt(POINT point) {
    POINT now;
    return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
}

} // namespace

bool MoveCursor(int x, int y, bool settle) {
    POINT to = {x, y}, from = {};
    if (!GetCursorPos(&from) || (from.x == x && from.y == y)) return CursorAt(to);
    DWORD since = GetTickCount();
    SendTaggedMove(to);
    if (settle) {
        WaitFor([&] { return OldPointReportedAfter(from, to, since); }, desktopReportMs);
        if (ProgramWindowAt(to)) WaitFor([&] { return ReportedAfterOwnMove(to, since); }, 2000);
        // Whichever report came last, this puts the cursor back on the point.
        SendTaggedMove(to);
    }
    return WaitFor([&] { return CursorAt(to); }, 2000);
}

void ParkCursor() {
    MoveCursor(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

POINT CenterOf(HWND window) {
    RECT r = WindowRect(window);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool MoveCursorTo(HWND window) {
    POINT c = CenterOf(window);
    return MoveCursor(c.x, c.y);
}

void LeftDown() {
    SendMouse(MOUSEEVENTF_LEFTDOWN);
}

void LeftUp() {
    SendMouse(MOUSEEVENTF_LEFTUP);
}

void LeftClick() {
    LeftDown();
    LeftUp();
}

void ClickAt(int x, int y) {
    MoveCursor(x, y);
    LeftClick();
}

void ClickWindow(HWND window) {
    POINT c = CenterOf(window);
    ClickAt(c.x, c.y);
}

void KeyDown(WORD vk) {
    SendKey(vk, false);
}

void KeyUp(WORD vk) {
    SendKey(vk, true);
}

void PressKey(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void PressKeys(const std::vector<WORD>& chord) {
    for (WORD vk : chord)
        KeyDown(vk);
    for (auto vk = chord.rbegin(); vk != chord.rend(); ++vk)
        KeyUp(*vk);
}

void TypeText(const std::string& text) {
    for (char c : text) {
        SHORT scan = VkKeyScanA(c);
        WORD vk = LOBYTE(scan);
        if (HIBYTE(scan) & 1)
            PressKeys({VK_SHIFT, vk});
        else
            PressKey(vk);
    }
}

// ---- Reading windows ----------------------------------------------------------------------

std::string WindowText(HWND window) {
    wchar_t text[1024] = L"";
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, (LPARAM)text, SMTO_ABORTIFHUNG, 2000,
                             &length))
        return std::string();
    text[1023] = 0;
    return Utf8(text);
}

std::string Utf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), 0, 0, 0, 0);
    std::string bytes(length, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], length, 0, 0);
    return bytes;
}

std::vector<std::wstring> ListItems(HWND list) {
    std::vector<std::wstring> items;
    LRESULT count = SendBoundedW(list, LB_GETCOUNT);
    if (count == noAnswer) return items;
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        SendBoundedW(list, LB_GETTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

std::vector<int> SelectedItems(HWND list) {
    std::vector<int> selected;
    LRESULT count = SendBoundedW(list, LB_GETCOUNT);
    if (count == noAnswer) return selected;
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT state = SendBoundedW(list, LB_GETSEL, i);
        if (state != noAnswer && state > 0) selected.push_back((int)i);
    }
    return selected;
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return Utf8(name);
}

RECT WindowRect(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientRect(HWND window) {
    RECT r = {};
    GetClientRect(window, &r);
    return r;
}

// ---- Screen -------------------------------------------------------------------------------

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(0);
    COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(0, screen);
    return colour;
}

bool IsBlackPixel(int x, int y) {
    return ScreenPixel(x, y) == RGB(0, 0, 0);
}

// ---- Message boxes ------------------------------------------------------------------------

namespace {

// The static control that holds a message box's text.
constexpr int messageTextId = 0xFFFF;

BOOL CALLBACK MatchMessageBox(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->processId || !IsWindowVisible(window)) return TRUE;
    if (ClassOf(window) != "#32770" || !GetDlgItem(window, messageTextId)) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND FindMessageBox(DWORD processId) {
    WindowSearch search = {processId, nullptr, nullptr, 0};
    EnumWindows(MatchMessageBox, (LPARAM)&search);
    return search.found;
}

HWND WaitForMessageBox(DWORD processId, DWORD timeoutMs) {
    HWND box = 0;
    WaitFor([&] { return (box = FindMessageBox(processId)) != 0; }, timeoutMs);
    return box;
}

std::string MessageBoxText(HWND box) {
    return WindowText(GetDlgItem(box, messageTextId));
}

void DismissMessageBox(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
}

} // namespace tvixtest
