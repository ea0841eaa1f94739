// Reads what a process is through calls that never wait on its threads, and keeps the answers
// for the last processes asked.
#include "ProcessFacts.h"
#include "Handles.h"
#include <tlhelp32.h>

namespace {

// The leading part of ntdll's PROCESS_BASIC_INFORMATION, laid out as this program's bitness has it.
struct BasicProcessInformation {
    LONG exitStatus;
    void* pebBaseAddress;
    ULONG_PTR affinityMask;
    LONG basePriority;
    ULONG_PTR uniqueProcessId;
    ULONG_PTR inheritedFromUniqueProcessId;
};
using QueryInformationProcess = LONG(WINAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);
using QueryFullImageName = BOOL(WINAPI*)(HANDLE, DWORD, wchar_t*, DWORD*);

const ULONG processBasicInformation = 0;
const TOKEN_INFORMATION_CLASS tokenIsAppContainer = (TOKEN_INFORMATION_CLASS)29;

struct KernelCalls {
    QueryInformationProcess queryInformation;
    QueryFullImageName queryImageName;
};

// Found at run time: a system that lacks one still starts, and shows why the fact is missing.
const KernelCalls& Calls() {
    static const KernelCalls calls = [] {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
        return KernelCalls{
            (QueryInformationProcess)(void*)GetProcAddress(ntdll, "NtQueryInformationProcess"),
            (QueryFullImageName)(void*)GetProcAddress(kernel32, "QueryFullProcessImageNameW")};
    }();
    return calls;
}

Reason ReasonOfLastError() {
    return GetLastError() == ERROR_ACCESS_DENIED ? Reason::AccessDenied : Reason::WindowGone;
}

ProcessFacts AllMissing(Reason why, DWORD id) {
    ProcessFacts facts;
    facts.processId =
        id && why != Reason::WindowGone ? Fact<DWORD>::Of(id) : Fact<DWORD>::Missing(why);
    facts.path = Fact<std::wstring>::Missing(why);
    facts.imageName = Fact<std::wstring>::Missing(why);
    // On 32-bit Windows every process is 32-bit, whether or not it lets itself be asked.
    facts.bitness = why != Reason::WindowGone && !RunsOn64BitWindows()
                        ? Fact<Bitness>::Of(Bitness::Bits32)
                        : Fact<Bitness>::Missing(why);
    facts.parentId = Fact<DWORD>::Missing(why);
    facts.integrity = Fact<IntegrityLevel>::Missing(why);
    facts.elevated = Fact<bool>::Missing(why);
    return facts;
}

Fact<std::wstring> ReadPath(HANDLE process) {
    QueryFullImageName query = Calls().queryImageName;
    if (!query) return Fact<std::wstring>::Missing(Reason::NotProvided);
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD length = (DWORD)path.size();
        if (query(process, 0, &path[0], &length)) {
            path.resize(length);
            return Fact<std::wstring>::Of(path);
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        path.assign(path.size() * 8, L'\0'); // long paths reach 32767 characters
    }
    return Fact<std::wstring>::Missing(ReasonOfLastError());
}

Fact<Bitness> ReadBitness(HANDLE process) {
    if (!RunsOn64BitWindows()) return Fact<Bitness>::Of(Bitness::Bits32);
    BOOL wow64 = FALSE;
    if (!IsWow64Process(process, &wow64)) return Fact<Bitness>::Missing(ReasonOfLastError());
    return Fact<Bitness>::Of(wow64 ? Bitness::Bits32 : Bitness::Bits64);
}

// The parent from ntdll's basic information; where that is refused, from a list of processes.
Fact<DWORD> ReadParent(HANDLE process, DWORD id) {
    if (QueryInformationProcess query = Calls().queryInformation) {
        BasicProcessInformation basic = {};
        ULONG length = 0;
        if (query(process, processBasicInformation, &basic, sizeof basic, &length) >= 0 &&
            length >= sizeof basic)
            return Fact<DWORD>::Of((DWORD)basic.inheritedFromUniqueProcessId);
    }
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE) snapshot.release();
    if (!snapshot) return Fact<DWORD>::Missing(Reason::NotProvided);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        if (entry.th32ProcessID == id) return Fact<DWORD>::Of(entry.th32ParentProcessID);
    return Fact<DWORD>::Missing(Reason::WindowGone);
}

// Before Windows Vista there are no integrity levels and no elevation; before Windows 8 no
// AppContainers (a token is then simply not one).
void ReadToken(HANDLE process, ProcessFacts* facts) {
    KernelHandle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, token.receive())) {
        Reason why = ReasonOfLastError();
        facts->integrity = Fact<IntegrityLevel>::Missing(why);
        facts->elevated = Fact<bool>::Missing(why);
        return;
    }
    DWORD length = 0;
    BYTE label[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
    if (GetTokenInformation(token.get(), TokenIntegrityLevel, label, sizeof label, &length)) {
        PSID sid = ((TOKEN_MANDATORY_LABEL*)label)->Label.Sid;
        UCHAR count = *GetSidSubAuthorityCount(sid);
        DWORD rid = count ? *GetSidSubAuthority(sid, count - 1) : 0;
        DWORD appContainer = 0;
        if (!GetTokenInformation(token.get(), tokenIsAppContainer, &appContainer,
                                 sizeof appContainer, &length))
            appContainer = 0;
        facts->integrity =
            Fact<IntegrityLevel>::Of(IntegrityLevelFromLabel(rid, appContainer != 0));
    } else {
        facts->integrity = Fact<IntegrityLevel>::Missing(
            GetLastError() == ERROR_ACCESS_DENIED ? Reason::AccessDenied : Reason::NotProvided);
    }
    TOKEN_ELEVATION elevation = {};
    if (GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &length))
        facts->elevated = Fact<bool>::Of(elevation.TokenIsElevated != 0);
    else
        facts->elevated = Fact<bool>::Missing(
            GetLastError() == ERROR_ACCESS_DENIED ? Reason::AccessDenied : Reason::NotProvided);
}

ProcessFacts AskProcess(HANDLE process, DWORD id) {
    ProcessFacts facts;
    facts.processId = Fact<DWORD>::Of(id);
    facts.path = ReadPath(process);
    facts.imageName =
        facts.path.Known() ? Fact<std::wstring>::Of(ImageNameOfPath(facts.path.value)) : facts.path;
    facts.bitness = ReadBitness(process);
    facts.parentId = ReadParent(process, id);
    ReadToken(process, &facts);
    return facts;
}

// The processes asked last, each known by its identifier and the time it began: an identifier
// that another process has taken since is not taken for the old one. No handle is held, so that
// Tvix keeps nothing of the processes it has looked at.
struct KnownProcess {
    DWORD id = 0;
    ULONGLONG began = 0;
    ProcessFacts facts;
};

const int knownLimit = 16;
KnownProcess known[knownLimit];
int nextKnown; // the entry replaced when every one is taken

// The windows asked for last, with their process's facts.
struct RecentWindow {
    HWND window = 0;
    DWORD id = 0;
    ProcessFacts facts;
};

const int recentLimit = 4;
RecentWindow recentWindows[recentLimit];
int nextRecent;

// When the process began; 0 once it has ended (or when that cannot be read).
ULONGLONG BeganAt(HANDLE process) {
    FILETIME began, ended, kernel, user;
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code) || code != STILL_ACTIVE) return 0;
    if (!GetProcessTimes(process, &began, &ended, &kernel, &user)) return 0;
    return (ULONGLONG)began.dwHighDateTime << 32 | began.dwLowDateTime;
}

} // namespace

IntegrityLevel IntegrityLevelFromLabel(DWORD rid, bool appContainer) {
    if (appContainer) return IntegrityLevel::AppContainer;
    if (rid >= SECURITY_MANDATORY_SYSTEM_RID) return IntegrityLevel::System;
    if (rid >= SECURITY_MANDATORY_HIGH_RID) return IntegrityLevel::High;
    if (rid >= SECURITY_MANDATORY_MEDIUM_RID) return IntegrityLevel::Medium;
    if (rid >= SECURITY_MANDATORY_LOW_RID) return IntegrityLevel::Low;
    return IntegrityLevel::Untrusted;
}

std::wstring ImageNameOfPath(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

ProcessFacts ReadProcessFacts(DWORD id) {
    if (!id) return AllMissing(Reason::WindowGone, 0);
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    if (!process) return AllMissing(ReasonOfLastError(), id);
    // Another handle can keep an ended process's identifier taken: it has no facts any more.
    ULONGLONG began = BeganAt(process.get());
    if (!began) return AllMissing(Reason::WindowGone, id);
    for (const KnownProcess& entry : known)
        if (entry.id == id && entry.began == began) return entry.facts;
    KnownProcess& entry = known[nextKnown];
    nextKnown = (nextKnown + 1) % knownLimit;
    entry.id = id;
    entry.began = began;
    entry.facts = AskProcess(process.get(), id);
    return entry.facts;
}

ProcessFacts ReadWindowProcessFacts(HWND window) {
    DWORD id = 0;
    if (!window || !GetWindowThreadProcessId(window, &id) || !id)
        return AllMissing(Reason::WindowGone, 0);
    // While a window asked for before is still there in a process, that identifier names the same
    // process as then: no window outlives its process. A refresh asks for its window several
    // times, and a sweep goes over many windows of one program.
    for (const RecentWindow& recent : recentWindows) {
        if (recent.id != id) continue;
        DWORD stillIn = 0;
        if (recent.window == window ||
            (GetWindowThreadProcessId(recent.window, &stillIn) && stillIn == id))
            return recent.facts;
    }
    ProcessFacts facts = ReadProcessFacts(id);
    if (facts.processId.Known()) {
        recentWindows[nextRecent] = RecentWindow{window, id, facts};
        nextRecent = (nextRecent + 1) % recentLimit;
    }
    return facts;
}
