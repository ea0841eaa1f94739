// Helpers shared by the end-to-end drivers: start Tvix and the fixture, drive input, read results.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>

namespace tvixtest {

// What a bounded send gives when the window does not answer in time; no message sent here has it
// as a real answer.
constexpr LRESULT noAnswer = (LRESULT)0x80BAD0AD;
// Sends to a window of another process and waits for its answer at most the time, so that a Tvix
// that hangs fails the test instead of stalling it: the answer, or noAnswer.
LRESULT SendBounded(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                    DWORD timeoutMs = 2000);
// The same with the wide form of the message.
LRESULT SendBoundedW(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                     DWORD timeoutMs = 2000);

// ---- Waiting ------------------------------------------------------------------------------

// Polls the condition until it holds or the deadline passes, pumping this thread's messages.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 5000);
// Pumps this thread's messages for the given time (for letting paint happen, never as a wait).
void PumpMessages(DWORD milliseconds);

// ---- Paths --------------------------------------------------------------------------------

std::string TestDirectory();  // where the running test program lives
std::string TvixExePath();    // build/bin/Tvix.exe
std::string FixtureExePath(); // tvix_fixture.exe beside the tests

// ---- Settings in the registry -------------------------------------------------------------

extern const char settingsKey[]; // Software\Morvo\Tarvix under HKEY_CURRENT_USER

struct SettingValue {
    std::string name;
    DWORD type;
    std::vector<BYTE> bytes;
};
SettingValue Dword(const std::string& name, DWORD value);
SettingValue Raw(const std::string& name, DWORD type, const std::vector<BYTE>& bytes);

void DeleteSettings();
// Replaces the key with exactly these values.
void WriteSettings(const std::vector<SettingValue>& values);
// An override that leaves the value out of the key.
SettingValue Missing(const std::string& name);
// The values with each override replacing the value of its name (or adding it), and each Missing
// one taking it out.
std::vector<SettingValue> WithOverrides(std::vector<SettingValue> values,
                                        const std::vector<SettingValue>& overrides);
// All eight values as the program writes them, with the given overrides applied.
std::vector<SettingValue> FullSettings(const std::vector<SettingValue>& overrides = {});
bool ReadSetting(const std::string& name, DWORD* value);
bool SettingsKeyExists();

// ---- Processes ----------------------------------------------------------------------------

// A started program, terminated when the object goes if it still runs.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::string& exe, const std::string& arguments = "");
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    bool Running() const;
    // Waits for the process to end; false when it is still running at the deadline.
    bool WaitExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
    void Terminate();

  private:
    PROCESS_INFORMATION info_ = {};
};

// Tvix.exe as a user runs it.
class Tvix {
  public:
    Tvix() = default;
    // Ends a Tvix that still runs the way a user would; see Close.
    ~Tvix();
    Tvix(const Tvix&) = delete;
    Tvix& operator=(const Tvix&) = delete;
    // Starts Tvix with the given settings key contents (none: the key is deleted, a first start)
    // and waits for its main dialog.
    bool Start(const std::vector<SettingValue>* settings = nullptr);
    // Starts with English, everything else built in.
    bool StartEnglish(const std::vector<SettingValue>& overrides = {});
    // Starts with the settings key as it is now, touching nothing in it.
    bool StartWithKeyAsIs();
    HWND Dialog() const { return dialog_; }
    DWORD Id() const { return process_.Id(); }
    ChildProcess& Process() { return process_; }
    // A control of the main dialog or of one of its pages, by identifier.
    HWND Control(int id) const;
    std::string Text(int id) const;
    // Clicks the control with the real mouse.
    void Click(int id) const;
    // Exits through the Exit button and waits for the process to end.
    bool ExitWithButton(DWORD* exitCode = nullptr);
    // Ends Tvix through its own shut-down (it removes its hooks), or kills it when it does not end:
    // under Wine the hooks of a killed Tvix stay and report to the next one.
    void Close();
    // True when the dialog answers a bounded send within the time.
    bool Responsive(DWORD timeoutMs = 1000) const;

  private:
    ChildProcess process_;
    HWND dialog_ = 0;
};

// The target fixture program running one scenario.
class Fixture {
  public:
    bool Start(const std::string& scenario);
    DWORD Id() const { return process_.Id(); }
    ChildProcess& Process() { return process_; }
    HWND Window(int role) const;
    LONG Count(int counter) const;
    void ResetCounts() const;
    LRESULT Command(WPARAM command, LPARAM argument = 0) const;
    // The fixture's UI thread stops pumping messages for the given time.
    void Hang(DWORD milliseconds) const;

  private:
    ChildProcess process_;
    HWND control_ = 0;
};

// The first window below the parent, at any depth, with the control identifier.
HWND FindDescendant(HWND parent, int id);
// Registers a class of this program with the default procedure and a white background.
void RegisterPlainTestClass(const char* name);

// Finds a top-level window of the process whose class and caption match (null matches any).
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption = nullptr);
std::vector<HWND> ThreadWindows(DWORD threadId);

// ---- Input --------------------------------------------------------------------------------

// Moves the real cursor. A settled move waits until the programs concerned have reported the
// move back (under Wine a late report can otherwise move the cursor back, or land between a
// button's press and release); true when the cursor is on the point in the end.
bool MoveCursor(int x, int y, bool settle = true);
// Puts the cursor in the desktop's bottom-right corner, where no test window lies: a window that
// appears under the cursor gets crossing events that can arrive late with a stale position.
void ParkCursor();
bool MoveCursorTo(HWND window); // the centre of its window rectangle
POINT CenterOf(HWND window);
void LeftDown();
void LeftUp();
void LeftClick();
void ClickAt(int x, int y);
void ClickWindow(HWND window);
void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk);
void PressKeys(const std::vector<WORD>& chord); // all down in order, then up in reverse
// Types letters, digits, spaces and '-' as key presses.
void TypeText(const std::string& text);

// ---- Reading windows ----------------------------------------------------------------------

// Texts are read in their wide form, whatever the system's code page, and given as UTF-8, so that
// they compare with the sources' literals in any script.
std::string WindowText(HWND window);
std::string Utf8(const std::wstring& text);
std::vector<std::wstring> ListItems(HWND list);
std::vector<int> SelectedItems(HWND list);
std::string ClassOf(HWND window); // UTF-8, read wide
RECT WindowRect(HWND window);
RECT ClientRect(HWND window);

// ---- Screen -------------------------------------------------------------------------------

COLORREF ScreenPixel(int x, int y);
bool IsBlackPixel(int x, int y);

// ---- Message boxes ------------------------------------------------------------------------

// A message box of the process that is shown now, or 0.
HWND FindMessageBox(DWORD processId);
HWND WaitForMessageBox(DWORD processId, DWORD timeoutMs = 5000);
// The box's message text (its longest static text).
std::string MessageBoxText(HWND box);
void DismissMessageBox(HWND box);

} // namespace tvixtest
