// Implementation of the subclass probe's driver helpers.
#include "ProbeSupport.h"
#include "TestSupport.h"
#include "res/resource.h"
#include <cstdio>

namespace tvixtest {

namespace {

// Numbers from WM_USER up mean what the receiving window makes of them, so this one has to agree
// with the dialog's own.
constexpr UINT hookNotifyMessage = WM_USER + 6;

// The parameter carries the address of the caller's vector; returning TRUE keeps the enumeration
// going.
BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    return TRUE;
}

// EnumChildWindows visits every descendant, not only the direct children.
BOOL CALLBACK CollectWithDescendants(HWND window, LPARAM parameter) {
    // The window is added by hand because EnumChildWindows leaves out the window it starts from.
    CollectWindow(window, parameter);
    EnumChildWindows(window, CollectWindow, parameter);
    return TRUE;
}

} // namespace

// Windows gives every program that registers this string the same number for the whole session, so
// the name is all the two sides must share.
UINT ProbeMessage() {
    return RegisterWindowMessageA("WM_GETWNDPROC");
}

// A step that fails leaves the earlier handles in the members for the destructor to release. Call
// it once per object: a second call would overwrite them.
bool InstalledResponder::Install(DWORD thread) {
    library_ = LoadLibraryA((TestDirectory() + "\\..\\bin\\TvixHook.dll").c_str());
    if (!library_) return false;
    auto responder = (HOOKPROC)(void*)GetProcAddress(library_, "CallWndRetProc");
    if (!responder) return false;
    // A hook on a thread of another process needs its procedure in a DLL, which the system loads
    // there; hence the library's handle is passed.
    hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, responder, library_, thread);
    return hook_ != 0;
}

InstalledResponder::~InstalledResponder() {
    // Unhooked before the library is freed, since the hook procedure lives in that library.
    if (hook_) UnhookWindowsHookEx(hook_);
    if (library_) FreeLibrary(library_);
}

// The fence is sent only if the probe completed. Each send has its own limit, so with 2000 ms the
// call can take about 4 seconds.
bool SendProbe(HWND window, LPARAM slot, UINT timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, ProbeMessage(), 0, slot, SMTO_ABORTIFHUNG, timeoutMs,
                               &result) &&
           SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result);
}

bool ProbeFromDriver(HANDLE process, HWND window, LONG initial, LONG* answer) {
    void* slot = VirtualAllocEx(process, 0, sizeof initial, MEM_COMMIT, PAGE_READWRITE);
    if (!slot) return false;
    SIZE_T moved = 0;
    // The steps stop at the first failure, so the slot is read back only after the fence, and an
    // earlier failure leaves *answer untouched.
    bool done = WriteProcessMemory(process, slot, &initial, sizeof initial, &moved) &&
                moved == sizeof initial && SendProbe(window, (LPARAM)slot) &&
                ReadProcessMemory(process, slot, answer, sizeof *answer, &moved) &&
                moved == sizeof *answer;
    // Released on success and failure alike; MEM_RELEASE demands size 0 and frees the whole
    // allocation.
    VirtualFreeEx(process, slot, 0, MEM_RELEASE);
    return done;
}

MEMORY_BASIC_INFORMATION QueryRemote(HANDLE process, DWORD_PTR address) {
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQueryEx(process, (LPCVOID)address, &info, sizeof info) != sizeof info)
        info = MEMORY_BASIC_INFORMATION{};
    return info;
}

bool ReadRemote(HANDLE process, DWORD_PTR address, void* bytes, SIZE_T size) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, (LPCVOID)address, bytes, size, &read) && read == size;
}

std::set<DWORD_PTR> SlotShapedAllocations(HANDLE process) {
    std::set<DWORD_PTR> slots;
    MEMORY_BASIC_INFORMATION info;
    DWORD_PTR at = 0;
    while (VirtualQueryEx(process, (LPCVOID)at, &info, sizeof info) == sizeof info) {
        DWORD_PTR base = (DWORD_PTR)info.BaseAddress;
        // A 4-byte slot is rounded up to one 4096-byte page. The query of the next page rules out
        // a larger allocation whose first page merely has a protection of its own.
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE &&
            info.Protect == PAGE_READWRITE && info.AllocationBase == info.BaseAddress &&
            info.RegionSize == 4096 &&
            QueryRemote(process, base + 4096).AllocationBase != info.AllocationBase)
            slots.insert(base);
        DWORD_PTR next = base + info.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return slots;
}

std::vector<HWND> AllThreadWindows(DWORD threadId) {
    std::vector<HWND> windows;
    EnumThreadWindows(threadId, CollectWithDescendants, (LPARAM)&windows);
    return windows;
}

HWND DialogControl(HWND dialog, int id) {
    return FindDescendant(dialog, id);
}

int SubclassedBox(HWND dialog) {
    DWORD_PTR state = 0;
    // A missing box fails here like one that hangs, and -1 cannot be mistaken for a state, which
    // is 0, 1 or 2.
    if (!SendMessageTimeoutA(DialogControl(dialog, IDC_SUBCLASSED), BM_GETCHECK, 0, 0,
                             SMTO_ABORTIFHUNG, 2000, &state))
        return -1;
    return (int)state;
}

// No padding is added: the handle 0x000A04F2 reads "0xa04f2".
std::string HexHandle(HWND window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", (unsigned long)(DWORD_PTR)window);
    return text;
}

void PostHookNotify(HWND dialog, HWND window, UINT mouseMessage) {
    PostMessageA(dialog, hookNotifyMessage, (WPARAM)window, mouseMessage);
}

HWND VanishedWindow() {
    // Created without WS_VISIBLE and with no size, so nothing appears on the screen before it is
    // destroyed.
    HWND window = CreateWindowExA(0, "Static", "", 0, 0, 0, 0, 0, 0, 0, 0, 0);
    DestroyWindow(window);
    return window;
}

} // namespace tvixtest
