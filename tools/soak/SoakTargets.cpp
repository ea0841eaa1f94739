// Starting, placing and finally inspecting the programs the soak walks over.
#include "SoakTargets.h"
#include "tests/support/RemoteMemory.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <psapi.h>
#include "win32/Bitness.h"
#include <tlhelp32.h>
#include <algorithm>
#include <cstdio>
#include <map>

using namespace tvixtest;

namespace {

struct WineProgram {
    const char* name;
    const char* file;
    const char* folder; // null: found on the search path, as the shell finds it
    bool console;       // started in a console of its own, which another process draws
};

// StartWinePrograms goes down this list in order, and TileTargets later hands out cells in the
// order the targets were added, so moving a row moves its window on the screen.
const WineProgram winePrograms[] = {
    {"notepad", "notepad.exe", nullptr, false},
    {"regedit", "regedit.exe", nullptr, false},
    {"winecfg", "winecfg.exe", nullptr, false},
    {"wordpad", "wordpad.exe", "C:\\Program Files\\Windows NT\\Accessories", false},
    {"taskmgr", "taskmgr.exe", nullptr, false},
    {"winemine", "winemine.exe", nullptr, false},
    {"clock", "clock.exe", nullptr, false},
    {"winefile", "winefile.exe", nullptr, false},
    {"console", "cmd.exe", nullptr, true},
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM parameter) {
    reinterpret_cast<std::set<HWND>*>(parameter)->insert(window);
    return TRUE;
}

// Hidden windows are in the set too. One that existed hidden before a program started and is shown
// later therefore does not pass for new.
std::set<HWND> TopLevelWindows() {
    std::set<HWND> windows;
    EnumWindows(CollectTopLevel, (LPARAM)&windows);
    return windows;
}

// The windows a user would see appear: visible, of some size, not this program's own.
std::map<DWORD, std::vector<HWND>> NewWindowsByProcess(const std::set<HWND>& before) {
    std::map<DWORD, std::vector<HWND>> found;
    for (HWND window : TopLevelWindows()) {
        if (before.count(window) || !IsWindowVisible(window)) continue;
        RECT r = WindowRect(window);
        if (r.right - r.left < 50 || r.bottom - r.top < 30) continue;
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) continue;
        found[process].push_back(window);
    }
    return found;
}

// On 64-bit Windows this 32-bit program would find and start the 32-bit copies of the system's
// programs: the file system is redirected for it. The soak walks over the 64-bit ones, which Tvix
// reaches through its companion, so the redirection is off while they are found and started.
class NativeSystemFolder {
  public:
    NativeSystemFolder() {
        if (RunsOn64BitWindows()) off_ = Wow64DisableWow64FsRedirection(&state_) != FALSE;
    }
    ~NativeSystemFolder() {
        if (off_) Wow64RevertWow64FsRedirection(state_);
    }
    NativeSystemFolder(const NativeSystemFolder&) = delete;
    NativeSystemFolder& operator=(const NativeSystemFolder&) = delete;

  private:
    void* state_ = 0;
    bool off_ = false;
};

std::string FindProgram(const WineProgram& program) {
    NativeSystemFolder native;
    char path[MAX_PATH] = "";
    if (program.folder) {
        std::string full = std::string(program.folder) + "\\" + program.file;
        return GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES ? full : "";
    }
    if (!SearchPathA(0, program.file, 0, MAX_PATH, path, 0)) return "";
    return path;
}

// SYNCHRONIZE is for the waits on the process, as in Alive; the other two rights are for reading
// its memory. While the handle is open, Windows does not give the process id to another process.
KernelHandle OpenForReading(DWORD processId) {
    return KernelHandle(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, processId));
}

void StartWineProgram(SoakTargets& targets, const WineProgram& program, const std::string& path) {
    std::set<HWND> before = TopLevelWindows();
    std::string commandLine = "\"" + path + "\"";
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    {
        NativeSystemFolder native;
        if (!CreateProcessA(0, buffer.data(), 0, 0, FALSE,
                            program.console ? CREATE_NEW_CONSOLE : 0, 0, 0, &startup, &info))
            return;
    }
    KernelHandle started(info.hProcess);
    CloseHandle(info.hThread);
    WaitForInputIdle(info.hProcess, 10000);
    std::map<DWORD, std::vector<HWND>> found;
    WaitFor([&] { return !(found = NewWindowsByProcess(before)).empty(); }, 15000);
    // Some open a second window a moment after the first.
    PumpMessages(500);
    found = NewWindowsByProcess(before);
    for (auto& [processId, windows] : found) {
        auto target = std::make_unique<SoakTarget>();
        target->name = program.name;
        if (processId != info.dwProcessId) target->name += " (its window's process)";
        target->wine = true;
        target->processId = processId;
        target->process = OpenForReading(processId);
        target->windows = windows;
        if (processId == info.dwProcessId) target->started = std::move(started);
        targets.push_back(std::move(target));
    }
    // A program whose windows belong to another process still ends with the run.
    if (started) {
        auto holder = std::make_unique<SoakTarget>();
        holder->name = std::string(program.name) + " (starter)";
        holder->wine = true;
        holder->processId = info.dwProcessId;
        holder->process = OpenForReading(info.dwProcessId);
        holder->started = std::move(started);
        targets.push_back(std::move(holder));
    }
}

BOOL CALLBACK CollectWithChildren(HWND window, LPARAM parameter) {
    auto* windows = reinterpret_cast<std::vector<HWND>*>(parameter);
    windows->push_back(window);
    return TRUE;
}

std::vector<HWND> ProcessWindows(DWORD processId) {
    std::vector<HWND> all;
    for (HWND top : TopLevelWindows()) {
        DWORD process = 0;
        GetWindowThreadProcessId(top, &process);
        if (process != processId) continue;
        all.push_back(top);
        EnumChildWindows(top, CollectWithChildren, (LPARAM)&all);
    }
    return all;
}

// A probe window has a probe's shape whatever the process's bitness: no size, never shown, and
// made not to tell its parent of itself.
std::set<HWND> ProbeShapedWindows(DWORD processId) {
    std::set<HWND> found;
    for (HWND window : ProcessWindows(processId)) {
        RECT r = WindowRect(window);
        if (r.right == r.left && r.bottom == r.top && !IsWindowVisible(window) &&
            (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_NOPARENTNOTIFY))
            found.insert(window);
    }
    return found;
}

// Places the windows in a grid of cells over the rectangle, in order.
void PlaceInGrid(const std::vector<HWND>& windows, const RECT& area, int columns) {
    // With no windows the row count would be 0, and the height is divided by it.
    if (windows.empty()) return;
    // Rounded up: 9 windows in 4 columns give (9 + 3) / 4 = 3 rows, the last with one window.
    int rows = ((int)windows.size() + columns - 1) / columns;
    int width = (area.right - area.left) / columns, height = (area.bottom - area.top) / rows;
    for (size_t i = 0; i < windows.size(); ++i) {
        int x = area.left + (int)(i % columns) * width, y = area.top + (int)(i / columns) * height;
        // Asynchronous, so a window whose thread does not answer cannot hold up the placing. The 4
        // pixels leave a gap between cells.
        SetWindowPos(windows[i], 0, x, y, width - 4, height - 4,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    }
}

} // namespace

// A wait of zero just looks: it times out while the process runs and succeeds once it has ended.
bool SoakTarget::Alive() const {
    return process && WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

HWND SoakTarget::SomeWindow(int pick) const {
    std::vector<HWND> visible;
    for (HWND window : windows)
        if (IsWindow(window) && IsWindowVisible(window) && !IsIconic(window))
            visible.push_back(window);
    // The remainder turns a large draw into an index: pick 7 with three visible windows takes the
    // one at index 1.
    return visible.empty() ? 0 : visible[pick % visible.size()];
}

void SoakTarget::LookForHookModule() {
    if (hookModule || !Alive()) return;
    HANDLE snapshot =
        CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szModule, "TvixHook.dll") == 0 ||
            lstrcmpiA(entry.szModule, "TvixHook64.dll") == 0)
            hookModule = (DWORD_PTR)entry.hModule;
    CloseHandle(snapshot);
}

void StartWinePrograms(SoakTargets& targets, std::vector<std::string>* missing) {
    for (const WineProgram& program : winePrograms) {
        std::string path = FindProgram(program);
        if (path.empty()) {
            missing->push_back(program.name);
            continue;
        }
        size_t before = targets.size();
        StartWineProgram(targets, program, path);
        if (targets.size() == before)
            missing->push_back(std::string(program.name) + " (no window)");
    }
}

// A null result means that the scenario did not start and no target was added. The pointer stays
// good while more targets are added, since the vector holds owning pointers and the targets
// themselves do not move.
SoakTarget* StartFixture(SoakTargets& targets, const std::string& scenario, const char* name) {
    auto target = std::make_unique<SoakTarget>();
    target->name = name;
    target->fixture = std::make_unique<Fixture>();
    if (!target->fixture->Start(scenario)) return nullptr;
    target->processId = target->fixture->Id();
    target->process = OpenForReading(target->processId);
    for (HWND window : TopLevelWindows()) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == target->processId && IsWindowVisible(window))
            target->windows.push_back(window);
    }
    targets.push_back(std::move(target));
    return targets.back().get();
}

// Wine's programs and the large fixtures share four columns to the right of the dialog; the other
// fixtures share two columns in the strip below it. The dialog must be in its final place first,
// since both areas are measured from its edges.
void TileTargets(const SoakTargets& targets, HWND tvixDialog) {
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT tvix = WindowRect(tvixDialog);
    std::vector<HWND> wide, narrow;
    for (const auto& target : targets) {
        if (target->windows.empty()) continue;
        // The largest window of each program takes a cell; the fixtures' smaller ones go below.
        if (target->wine) {
            wide.push_back(*std::max_element(
                target->windows.begin(), target->windows.end(), [](HWND a, HWND b) {
                    RECT ra = WindowRect(a), rb = WindowRect(b);
                    return (ra.right - ra.left) * (ra.bottom - ra.top) <
                           (rb.right - rb.left) * (rb.bottom - rb.top);
                }));
        } else {
            // The churner and the hanging pair get the larger cells left over beside Tvix.
            bool large = target->name.find("churner") != std::string::npos ||
                         target->name.find("hangs") != std::string::npos;
            for (HWND window : target->windows)
                (large ? wide : narrow).push_back(window);
        }
    }
    PlaceInGrid(wide, RECT{tvix.right + 4, work.top, work.right, work.bottom}, 4);
    PlaceInGrid(narrow, RECT{work.left, tvix.bottom + 4, tvix.right, work.bottom}, 2);
    PumpMessages(500);
}

namespace {

// The bases of the read-write views of sections that no file backs, in the process.
std::set<DWORD_PTR> PageFileViews(HANDLE process) {
    std::set<DWORD_PTR> views;
    MEMORY_BASIC_INFORMATION info;
    for (DWORD_PTR at = 0;
         VirtualQueryEx(process, (LPCVOID)at, &info, sizeof info) == sizeof info;) {
        if (info.Type == MEM_MAPPED && info.BaseAddress == info.AllocationBase &&
            info.State == MEM_COMMIT && info.Protect == PAGE_READWRITE) {
            char name[MAX_PATH];
            if (!GetMappedFileNameA(process, info.BaseAddress, name, sizeof name))
                views.insert((DWORD_PTR)info.BaseAddress);
        }
        DWORD_PTR next = (DWORD_PTR)info.BaseAddress + info.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return views;
}

} // namespace

void RecordSlotsBefore(SoakTarget& target) {
    if (!target.process) return;
    target.slotsBefore = SlotShapedAllocations(target.process.get());
    target.viewsBefore = PageFileViews(target.process.get());
    target.probeShapedBefore = ProbeShapedWindows(target.processId);
}

int LogViewsGained(const SoakTarget& target) {
    if (!target.Alive()) return -1;
    int gained = 0;
    for (DWORD_PTR view : PageFileViews(target.process.get()))
        gained += target.viewsBefore.count(view) == 0;
    return gained;
}

// A page counts as gained if it is not in slotsBefore, so RecordSlotsBefore must have run first.
// The result is -1 for a process that has ended, as its memory can no longer be read.
int SlotPagesGained(const SoakTarget& target, int* otherPages) {
    *otherPages = 0;
    if (!target.Alive()) return -1;
    int slots = 0;
    for (DWORD_PTR page : SlotShapedAllocations(target.process.get())) {
        if (target.slotsBefore.count(page)) continue;
        // 1024 LONGs of 4 bytes are one page of 4096 bytes. Being static, the buffer serves one
        // caller at a time.
        static LONG words[1024];
        // The first word must be -1, 0 or 1 and the other 1023 must be 0. A page that cannot be
        // read is counted with the other pages.
        bool slotLike = ReadRemote(target.process.get(), page, words, sizeof words) &&
                        words[0] >= -1 && words[0] <= 1 &&
                        std::all_of(words + 1, words + 1024, [](LONG w) { return w == 0; });
        ++(slotLike ? slots : *otherPages);
    }
    return slots;
}

int ProbeWindowsLeft(const SoakTarget& target) {
    if (!target.Alive()) return -1;
    int probes = 0;
    for (HWND window : ProbeShapedWindows(target.processId))
        probes += !target.probeShapedBefore.count(window);
    return probes;
}

// A Wine program is ended through its started handle. A process that merely owns a window and was
// not created by the soak has no such handle and is left alone.
void EndTargets(SoakTargets& targets) {
    for (auto& target : targets) {
        if (target->fixture) target->fixture->Process().Terminate();
        if (target->started && WaitForSingleObject(target->started.get(), 0) == WAIT_TIMEOUT)
            TerminateProcess(target->started.get(), 0);
    }
}
