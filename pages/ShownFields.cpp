// What the pages show, remembered per field, and what waits for a hidden page.
#include "ShownFields.h"
#include "FieldTexts.h"
#include "FieldTips.h"
#include "InfoPages.h"
#include "StyleLists.h"
#include "res/resource.h"
#include <cwchar>
#include <initializer_list>
#include <string>

namespace {

enum class Kind { Text, StyleList, Check };

// Rewriting an edit (layout, notifications, repaint) costs more than all the target's queries
// together, and a refresh mostly finds the values already shown: a field is rewritten only when
// what it shows changes. Nobody sees a hidden page, so its fields wait until it is shown or the
// queue is idle; the four fields whose text is written back into the target are written at once.
// A field that writes into the target is read-only (a list disabled, with its up-down) while it
// shows a reason, so that nothing the user does can write a reason back.
struct ShownField {
    int field;
    Kind kind = Kind::Text;
    bool writtenBack = false;
    bool writable = false;
    int upDown = 0;             // the up-down control that writes through the field
    HWND page = 0;              // the page it was written on; none while unknown
    std::wstring text = L"";    // what it shows: its text, or its word or state in hexadecimal
    bool reason = false;        // what it shows is why there is no value
    HWND waitingPage = 0;       // the page it waits for, with what it will show
    std::wstring waiting = L""; // whole: a program's path may be long
    bool waitingReason = false;
};

ShownField shownFields[] = {
    {IDC_WINDOW_TEXT, Kind::Text, false, true},
    {IDC_WIDTH, Kind::Text, true, true, IDC_WIDTH_UPDOWN},
    {IDC_HEIGHT, Kind::Text, true, true, IDC_HEIGHT_UPDOWN},
    {IDC_POS_X, Kind::Text, true, true, IDC_X_UPDOWN},
    {IDC_POS_Y, Kind::Text, true, true, IDC_Y_UPDOWN},
    {IDC_CLIENT_WIDTH},
    {IDC_CLIENT_HEIGHT},
    {IDC_STYLE_WORD},
    {IDC_STYLE_LIST, Kind::StyleList, false, true},
    {IDC_EXSTYLE_WORD},
    {IDC_EXSTYLE_LIST, Kind::StyleList, false, true},
    {IDC_HANDLE},
    {IDC_WNDPROC},
    {IDC_THREAD_ID},
    {IDC_PROCESS_ID},
    {IDC_USERDATA, Kind::Text, false, true},
    {IDC_EXTRA_WORD},
    {IDC_EXTRA_SIZE},
    {IDC_COLOR},
    {IDC_SUBCLASSED, Kind::Check},
    {IDC_CLASS_NAME},
    {IDC_CLASS_EXTRA_WORD},
    {IDC_CLASS_EXTRA_SIZE},
    {IDC_CLASS_STYLE_WORD},
    {IDC_CLASS_STYLE_LIST, Kind::StyleList},
    {IDC_PROGRAM},
    {IDC_PROGRAM_PATH},
    {IDC_PR_PROCESS_ID},
    {IDC_PARENT_ID},
    {IDC_BITNESS},
    {IDC_INTEGRITY},
    {IDC_ELEVATED},
    {IDC_WINDOW_DPI},
    {IDC_DPI_AWARENESS},
    {IDC_MONITOR_DPI},
    {IDC_CONTENT_PROGRAM},
    {IDC_CONTENT_PATH},
    {IDC_CONTENT_PROCESS_ID},
};

bool showing;
HWND idleWriteArmedOn; // the window whose timer is set, until it fires
constexpr UINT_PTR idleWriteTimer = 16;
// A queue that never goes idle (Tvix spying on its own windows feeds itself moves) still sees its
// hidden pages written this long after a field first waited.
constexpr DWORD longestWaitMs = 100;
DWORD waitingSince;
bool anyWaiting;

ShownField* FindShown(int field) {
    for (ShownField& shown : shownFields)
        if (shown.field == field) return &shown;
    return 0;
}

void WriteStyleList(HWND page, int list, DWORD word) {
    HWND control = GetDlgItem(page, list);
    switch (list) {
    case IDC_STYLE_LIST: UpdateStyleWord(control, WindowStyleTable, windowStyleCount, word); break;
    case IDC_EXSTYLE_LIST: UpdateStyleWord(control, ExStyleTable, exStyleCount, word); break;
    default: UpdateStyleWord(control, ClassStyleTable, classStyleCount, word); break;
    }
}

void Write(HWND page, const ShownField& shown, const wchar_t* text, bool reason) {
    bool wasShowing = showing;
    showing = true;
    HWND control = GetDlgItem(page, shown.field);
    switch (shown.kind) {
    case Kind::Text:
        SetWindowTextW(control, text);
        UpdateFieldTip(control, text);
        if (shown.writable) SendMessageW(control, EM_SETREADONLY, reason, 0);
        break;
    case Kind::StyleList:
        WriteStyleList(page, shown.field, reason ? 0 : std::wcstoul(text, 0, 16));
        if (shown.writable) EnableWindow(control, !reason);
        break;
    case Kind::Check: CheckDlgButton(page, shown.field, std::wcstoul(text, 0, 16)); break;
    }
    if (shown.upDown) EnableWindow(GetDlgItem(page, shown.upDown), !reason);
    showing = wasShowing;
}

// Written when it changes.
void WriteIfChanged(HWND page, ShownField& shown, const wchar_t* text, bool reason) {
    if (shown.page == page && shown.reason == reason && shown.text == text) return;
    Write(page, shown, text, reason);
    shown.text = text;
    shown.reason = reason;
    shown.page = page;
}

void CALLBACK OnIdle(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    idleWriteArmedOn = 0;
    BringPagesUpToDate();
}

// WM_TIMER comes only when nothing else waits in the queue. The timer goes with its window.
void WriteWhenIdle() {
    HWND window = InfoPages().interfacePage;
    if (idleWriteArmedOn == window && IsWindow(window)) return;
    idleWriteArmedOn =
        SetTimer(window, idleWriteTimer, USER_TIMER_MINIMUM, OnIdle) != 0 ? window : 0;
}

void Show(HWND page, int field, const wchar_t* text, bool reason) {
    ShownField* shown = FindShown(field);
    if (!shown) return;
    if (page == ShownPage() || shown->writtenBack) {
        shown->waitingPage = 0;
        WriteIfChanged(page, *shown, text, reason);
        return;
    }
    shown->waitingPage = page;
    shown->waiting = text;
    shown->waitingReason = reason;
    if (!anyWaiting) waitingSince = GetTickCount();
    anyWaiting = true;
    WriteWhenIdle();
}

} // namespace

void ShowText(HWND page, int field, const wchar_t* text) {
    Show(page, field, text, false);
}

void ShowReason(HWND page, int field, Reason reason) {
    Show(page, field, ReasonText(reason, FieldLanguage()), true);
}

bool ShowsReason(int field) {
    ShownField* shown = FindShown(field);
    if (!shown) return false;
    // What waits to be shown is what the field stands for already.
    return shown->waitingPage ? shown->waitingReason : shown->reason;
}

void ShowStyleWord(HWND page, int list, DWORD word) {
    wchar_t text[16];
    wsprintfW(text, L"%lx", word);
    Show(page, list, text, false);
}

void ShowCheck(HWND page, int box, UINT state) {
    wchar_t text[16];
    wsprintfW(text, L"%x", state);
    Show(page, box, text, false);
}

void ForgetShown(int field) {
    if (ShownField* shown = FindShown(field)) shown->page = 0;
}

bool PagesAreShowing() {
    return showing;
}

void BringPageUpToDate(HWND page) {
    for (ShownField& shown : shownFields) {
        if (!page || shown.waitingPage != page) continue;
        shown.waitingPage = 0;
        WriteIfChanged(page, shown, shown.waiting.c_str(), shown.waitingReason);
    }
}

void BringPagesUpToDate() {
    const InfoPageHandles& pages = InfoPages();
    for (HWND page : {pages.interfacePage, pages.insidePage, pages.classPage, pages.processPage})
        BringPageUpToDate(page);
    anyWaiting = false;
}

void BringPagesUpToDateIfLate() {
    if (anyWaiting && GetTickCount() - waitingSince >= longestWaitMs) BringPagesUpToDate();
}
