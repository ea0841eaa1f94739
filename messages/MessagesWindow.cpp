// The Messages window: the controls of one message log and its virtual list.
#include "MessagesWindow.h"
#include "LogLines.h"
#include "LogText.h"
#include "MessageLog.h"
#include "MessagesTexts.h"
#include "companion/Companion.h"
#include "win32/Clipboard.h"
#include "res/resource.h"
#include "settings/StoreErrorBox.h"
#include "settings/WindowPlaces.h"
#include <commctrl.h>
#include <commdlg.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The lines a log keeps: at least the last 200,000.
constexpr size_t keptLines = 262144;
constexpr UINT_PTR drainTimer = 1;
constexpr UINT drainPeriodMs = 30;
const char placeValue[] = "MessagesWindowPlace";

struct MessagesWindow {
    HWND dialog = 0;
    HWND list = 0;
    HWND target = 0;
    DWORD language = 0;
    MessageLogScope scope = LogScopeWindow;
    MessageLog log;
    LogLines lines{keptLines};
    bool paused = false;
    bool wide = false;
    bool endShown = false;
    unsigned int lostShown = 0;
    unsigned long long unshown = 0; // records taken while paused
    long long lastMicros = 0;
    std::wstring problem;
    // A 64-bit window's log waits for a companion: the one connected when it could not open (0
    // none); it opens again once another has greeted.
    bool awaitingCompanion = false;
    unsigned int companionTried = 0;
    std::map<unsigned long long, ControlKind> kinds;
    std::vector<TakenRecord> taken;
};

std::vector<std::unique_ptr<MessagesWindow>> windows;

MessagesWindow* Of(HWND dialog) {
    return (MessagesWindow*)GetWindowLongPtrW(dialog, DWLP_USER);
}

ControlKind KindOfWindow(MessagesWindow& w, unsigned long long window) {
    auto found = w.kinds.find(window);
    if (found != w.kinds.end()) return found->second;
    wchar_t name[128] = L"";
    GetClassNameW((HWND)(ULONG_PTR)(DWORD)window, name, 128);
    ControlKind kind = ControlKindOfClass(name);
    w.kinds[window] = kind;
    return kind;
}

std::wstring Hex32(ULONG_PTR value) {
    wchar_t text[16];
    wsprintfW(text, L"0x%08X", (DWORD)value);
    return text;
}

void ShowStatus(MessagesWindow& w) {
    std::wstring text = Hex32((ULONG_PTR)w.target) + L" · " + ScopeName(w.language, w.scope);
    text += L" · " + std::to_wstring(w.lines.Shown()) + L"/" + std::to_wstring(w.lines.Kept());
    text += L" · " + LostText(w.language, w.log.Lost());
    if (w.unshown) text += L" · " + PausedText(w.language, w.unshown);
    if (!w.problem.empty()) text += L" · " + w.problem;
    SetDlgItemTextW(w.dialog, IDC_MSG_STATUS, text.c_str());
}

void ShowCaption(MessagesWindow& w) {
    wchar_t className[128] = L"";
    GetClassNameW(w.target, className, 128);
    std::wstring caption = MessagesText(w.language, L"Messages", L"Сообщения");
    caption += L": " + Hex32((ULONG_PTR)w.target) + L" " + className;
    SetWindowTextW(w.dialog, caption.c_str());
}

void OpenLog(MessagesWindow& w) {
    LogOpening opening = w.log.Open(w.target, w.scope);
    w.wide = w.log.Wide();
    w.problem = OpeningText(w.language, opening);
    w.endShown = false;
    w.lostShown = 0;
    w.awaitingCompanion = opening == LogOpening::NoCompanion;
    w.companionTried = CompanionRun();
    // One that was killed or crashed is started again for the log.
    if (w.awaitingCompanion) RestartCompanion();
}

void ShowLineCount(MessagesWindow& w, bool follow) {
    ListView_SetItemCountEx(w.list, (int)w.lines.Shown(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (follow && w.lines.Shown() > 0)
        ListView_EnsureVisible(w.list, (int)w.lines.Shown() - 1, FALSE);
    InvalidateRect(w.list, 0, FALSE);
    ShowStatus(w);
}

bool Following(const MessagesWindow& w) {
    return IsDlgButtonChecked(w.dialog, IDC_MSG_FOLLOW) == BST_CHECKED;
}

void Drain(MessagesWindow& w) {
    if (w.awaitingCompanion && CompanionRun() && CompanionRun() != w.companionTried) {
        OpenLog(w);
        ShowStatus(w);
    }
    if (!w.log.IsOpen()) return;
    w.taken.clear();
    bool going = w.log.Take(w.taken);
    size_t before = w.lines.Kept();
    for (const TakenRecord& r : w.taken) {
        w.lastMicros = r.micros;
        if (w.paused) {
            ++w.unshown;
            continue;
        }
        LogLine line = {r.kind == LogSent ? LineKind::Sent : LineKind::Posted,
                        KindOfWindow(w, r.window),
                        r.message,
                        r.micros,
                        r.window,
                        r.wParam,
                        r.lParam,
                        r.result};
        w.lines.Add(line);
    }
    if (w.log.Lost() > w.lostShown) {
        LogLine lost = {LineKind::Lost,
                        ControlKind::None,
                        0,
                        w.lastMicros,
                        0,
                        w.log.Lost() - w.lostShown,
                        0,
                        0};
        w.lines.Add(lost);
        w.lostShown = w.log.Lost();
    }
    if (!going && !w.endShown) {
        w.endShown = true;
        w.problem = EndText(w.language, w.log.EndReason());
        w.log.Close();
    }
    if (w.lines.Kept() != before || !going)
        ShowLineCount(w, Following(w));
    else if (!w.taken.empty())
        ShowStatus(w);
}

void Layout(MessagesWindow& w) {
    RECT client;
    GetClientRect(w.dialog, &client);
    RECT units = {4, 38, 4, 12};
    MapDialogRect(w.dialog, &units);
    int statusHeight = units.bottom;
    int bottom = client.bottom - units.right - statusHeight;
    MoveWindow(w.list, units.left, units.top, client.right - 2 * units.left, bottom - units.top,
               TRUE);
    MoveWindow(GetDlgItem(w.dialog, IDC_MSG_STATUS), units.left, bottom + units.right / 2,
               client.right - 2 * units.left, statusHeight, TRUE);
}

void Label(MessagesWindow& w) {
    for (int i = 0; i < messagesLabelCount; ++i)
        if (messagesLabels[i].id)
            SetDlgItemTextW(
                w.dialog, messagesLabels[i].id,
                MessagesText(w.language, messagesLabels[i].english, messagesLabels[i].russian));
    SetDlgItemTextW(w.dialog, IDC_MSG_PAUSE, PauseText(w.language, w.paused));
    HWND scope = GetDlgItem(w.dialog, IDC_MSG_SCOPE);
    for (int s = 0; s <= (int)LogScopeThread; ++s)
        SendMessageW(scope, CB_ADDSTRING, 0, (LPARAM)ScopeName(w.language, s));
    SendMessageW(scope, CB_SETCURSEL, w.scope, 0);
    ShowCaption(w);
}

// Widths in dialog units, so that they grow with the font at any DPI; a 64-bit thread's words
// take 16 digits.
void AddColumns(MessagesWindow& w) {
    const int word = w.wide ? 100 : 60;
    const int widths[logColumnCount] = {54, 54, 40, 110, word, word, word, 180};
    for (int c = 0; c < logColumnCount; ++c) {
        RECT units = {0, 0, widths[c], 0};
        MapDialogRect(w.dialog, &units);
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = units.right;
        column.pszText = (LPWSTR)ColumnTitle(w.language, c);
        column.iSubItem = c;
        SendMessageW(w.list, LVM_INSERTCOLUMNW, c, (LPARAM)&column);
    }
}

// Where a first Messages window stands: under the main dialog, brought onto its monitor, so that
// it covers neither the dialog nor, most often, the window it logs.
void PlaceBelowOwner(HWND dialog) {
    RECT owner, own;
    GetWindowRect(GetWindow(dialog, GW_OWNER), &owner);
    GetWindowRect(dialog, &own);
    KeptPlace below;
    below.kept = true;
    below.rect = {owner.left, owner.bottom, owner.left + (own.right - own.left),
                  owner.bottom + (own.bottom - own.top)};
    RECT place = PlaceForWindow(below, PlaceForm::Rectangle, own);
    SetWindowPos(dialog, 0, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A further Messages window stands a caption lower and to the right of the last one opened.
void CascadeFromOthers(HWND dialog) {
    int others = (int)windows.size() - 1;
    if (others <= 0) return;
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    RECT own;
    GetWindowRect(dialog, &own);
    KeptPlace shifted;
    shifted.kept = true;
    shifted.rect = own;
    OffsetRect(&shifted.rect, step * others, step * others);
    RECT place = PlaceForWindow(shifted, PlaceForm::Rectangle, own);
    SetWindowPos(dialog, 0, place.left, place.top, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void OnInitDialog(HWND dialog, MessagesWindow* w) {
    SetWindowLongPtrW(dialog, DWLP_USER, (LONG_PTR)w);
    w->dialog = dialog;
    w->list = GetDlgItem(dialog, IDC_MSG_LIST);
    ListView_SetExtendedListViewStyle(w->list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    Label(*w);
    CheckDlgButton(dialog, IDC_MSG_FOLLOW, BST_CHECKED);
    for (int g = 0; g < messageGroupCount; ++g)
        CheckDlgButton(dialog, IDC_MSG_MOUSE + g, BST_CHECKED);
    PlaceBelowOwner(dialog);
    ShowStoreFailures(RestoreWindowPlace(dialog, placeValue, PlaceForm::Rectangle));
    CascadeFromOthers(dialog);
    Layout(*w);
    OpenLog(*w);
    AddColumns(*w);
    ShowStatus(*w);
    SetTimer(dialog, drainTimer, drainPeriodMs, 0);
}

void OnGetDispInfo(MessagesWindow& w, NMLVDISPINFOW* info) {
    LVITEMW& item = info->item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || (size_t)item.iItem >= w.lines.Shown() ||
        item.cchTextMax <= 0)
        return;
    std::wstring text =
        ColumnText(w.lines.ShownLine(item.iItem), item.iSubItem, w.wide, w.language);
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

std::vector<int> SelectedLines(const MessagesWindow& w) {
    std::vector<int> selected;
    for (int i = ListView_GetNextItem(w.list, -1, LVNI_SELECTED); i >= 0;
         i = ListView_GetNextItem(w.list, i, LVNI_SELECTED))
        selected.push_back(i);
    return selected;
}

std::wstring LinesText(const MessagesWindow& w, const std::vector<int>& indices) {
    std::wstring text = HeaderText(w.language) + L"\r\n";
    for (int i : indices)
        text += LineText(w.lines.ShownLine(i), w.wide, w.language) + L"\r\n";
    return text;
}

void CopySelected(MessagesWindow& w) {
    // With nothing selected the header alone is copied.
    std::vector<int> selected = SelectedLines(w);
    PutClipboardText(w.dialog, LinesText(w, selected));
}

void SelectAll(MessagesWindow& w) {
    ListView_SetItemState(w.list, -1, LVIS_SELECTED, LVIS_SELECTED);
}

std::string Utf8(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), 0, 0, 0, 0);
    std::string bytes(length, '\0');
    if (length)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), (int)text.size(), &bytes[0], length, 0, 0);
    return bytes;
}

void Save(MessagesWindow& w) {
    wchar_t path[MAX_PATH] = L"messages.txt";
    OPENFILENAMEW file = {};
    file.lStructSize = sizeof file;
    file.hwndOwner = w.dialog;
    file.lpstrFilter = L"Text (*.txt)\0*.txt\0All files\0*.*\0";
    file.lpstrFile = path;
    file.nMaxFile = MAX_PATH;
    file.lpstrDefExt = L"txt";
    file.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&file)) return;
    std::vector<int> all(w.lines.Shown());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = (int)i;
    std::string bytes = "\xEF\xBB\xBF" + Utf8(LinesText(w, all));
    KernelHandle out(
        CreateFileW(path, GENERIC_WRITE, 0, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0));
    DWORD done = 0;
    bool saved = out.get() != INVALID_HANDLE_VALUE &&
                 WriteFile(out.get(), bytes.data(), (DWORD)bytes.size(), &done, 0) &&
                 done == bytes.size();
    if (out.get() == INVALID_HANDLE_VALUE) out.release();
    w.problem =
        saved ? L"" : MessagesText(w.language, L"The file was not saved.", L"Файл не сохранён.");
    ShowStatus(w);
}

void ApplyFilter(MessagesWindow& w, const LineFilter& filter) {
    w.lines.SetFilter(filter);
    ListView_SetItemState(w.list, -1, 0, LVIS_SELECTED);
    ShowLineCount(w, Following(w));
}

void ReadGroups(MessagesWindow& w) {
    LineFilter filter = w.lines.Filter();
    for (int g = 0; g < messageGroupCount; ++g)
        filter.groupShown[g] = IsDlgButtonChecked(w.dialog, IDC_MSG_MOUSE + g) == BST_CHECKED;
    ApplyFilter(w, filter);
}

void HideSelected(MessagesWindow& w) {
    LineFilter filter = w.lines.Filter();
    for (int i : SelectedLines(w)) {
        const LogLine& line = w.lines.ShownLine(i);
        if (line.kind != LineKind::Lost) filter.hiddenMessages.insert(line.message);
    }
    ApplyFilter(w, filter);
}

void ShowAll(MessagesWindow& w) {
    LineFilter filter;
    for (int g = 0; g < messageGroupCount; ++g)
        CheckDlgButton(w.dialog, IDC_MSG_MOUSE + g, BST_CHECKED);
    ApplyFilter(w, filter);
}

void ChangeScope(MessagesWindow& w) {
    int scope = (int)SendDlgItemMessageW(w.dialog, IDC_MSG_SCOPE, CB_GETCURSEL, 0, 0);
    if (scope < 0 || scope > (int)LogScopeThread || scope == (int)w.scope) return;
    w.scope = (MessageLogScope)scope;
    Drain(w);
    OpenLog(w);
    ShowStatus(w);
}

void OnCommand(MessagesWindow& w, WORD id, WORD code) {
    switch (id) {
    case IDC_MSG_PAUSE:
        w.paused = !w.paused;
        SetDlgItemTextW(w.dialog, IDC_MSG_PAUSE, PauseText(w.language, w.paused));
        break;
    case IDC_MSG_CLEAR:
        // What the recorder has written so far goes too.
        Drain(w);
        w.lines.Clear();
        ShowLineCount(w, false);
        break;
    case IDC_MSG_FOLLOW:
        if (Following(w)) ShowLineCount(w, true);
        break;
    case IDC_MSG_SCOPE:
        if (code == CBN_SELCHANGE) ChangeScope(w);
        break;
    case IDC_MSG_HIDE: HideSelected(w); break;
    case IDC_MSG_SHOW_ALL: ShowAll(w); break;
    case IDC_MSG_SAVE: Save(w); break;
    case IDM_MSG_COPY: CopySelected(w); break;
    case IDM_MSG_SELECT_ALL: SelectAll(w); break;
    case IDCANCEL: DestroyWindow(w.dialog); break;
    default:
        if (id >= IDC_MSG_MOUSE && id < IDC_MSG_MOUSE + messageGroupCount) ReadGroups(w);
        break;
    }
}

bool CtrlHeld() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

INT_PTR OnNotify(MessagesWindow& w, const NMHDR* header) {
    if (!header || header->hwndFrom != w.list) return 0;
    if (header->code == LVN_GETDISPINFOW) OnGetDispInfo(w, (NMLVDISPINFOW*)header);
    if (header->code == LVN_KEYDOWN && CtrlHeld()) {
        WORD key = ((const NMLVKEYDOWN*)header)->wVKey;
        if (key == 'A') SelectAll(w);
        if (key == 'C' || key == VK_INSERT) CopySelected(w);
    }
    return 0;
}

void OnDestroy(MessagesWindow& w) {
    KillTimer(w.dialog, drainTimer);
    ShowStoreFailures(KeepWindowPlace(w.dialog, placeValue, PlaceForm::Rectangle));
    w.log.Close();
}

void Forget(HWND dialog) {
    for (auto it = windows.begin(); it != windows.end(); ++it)
        if ((*it)->dialog == dialog) {
            windows.erase(it);
            return;
        }
}

INT_PTR CALLBACK MessagesDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, (MessagesWindow*)lParam);
        return TRUE;
    }
    MessagesWindow* w = Of(dialog);
    if (!w) return FALSE;
    switch (message) {
    case WM_SIZE: Layout(*w); return TRUE;
    case WM_TIMER:
        if (wParam == drainTimer) Drain(*w);
        return TRUE;
    case WM_COMMAND: OnCommand(*w, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_NOTIFY: return OnNotify(*w, (const NMHDR*)lParam);
    case WM_CLOSE: DestroyWindow(dialog); return TRUE;
    case WM_DESTROY: OnDestroy(*w); return TRUE;
    case WM_NCDESTROY: Forget(dialog); return TRUE;
    }
    return FALSE;
}

} // namespace

HWND OpenMessagesWindow(HWND owner, HINSTANCE instance, HWND target, DWORD language) {
    if (!target || !IsWindow(target)) return 0;
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    std::unique_ptr<MessagesWindow> w(new MessagesWindow);
    w->target = target;
    w->language = language;
    MessagesWindow* made = w.get();
    windows.push_back(std::move(w));
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MESSAGES), owner,
                                     MessagesDlgProc, (LPARAM)made);
    if (!dialog) {
        windows.pop_back();
        return 0;
    }
    ShowWindow(dialog, SW_SHOW);
    return dialog;
}

void CloseMessagesWindows() {
    while (!windows.empty())
        DestroyWindow(windows.back()->dialog);
}
