// The Windows window's dialog procedure: a switch handing each message to its handler; layout,
// keys, events and timers.
#include "WindowTreeWindow.h"
#include "DesktopTree.h"
#include "LevelLister.h"
#include "TreeTexts.h"
#include "WindowSearch.h"
#include "res/resource.h"
#include "settings/LanguageTables.h"
#include "settings/StoreErrorBox.h"
#include "settings/WindowPlaces.h"
#include "win32/Handles.h"
#include "win32/WindowNames.h"
#include "win32/ProcessFacts.h"
#include <commctrl.h>
#include <string>

namespace {

// The safety net's comparison: Windows may drop events, and Wine reports only the creations of
// other programs' windows.
constexpr UINT_PTR safetyNetTimer = 1;
constexpr UINT safetyNetPeriodMs = 500;
// Following the target while spying, a few times a second, so that a sweep is not slowed.
constexpr UINT_PTR followTimer = 2;
constexpr UINT followPeriodMs = 250;
// Events are gathered for a moment and then acted on together: a level of thousands of windows
// costs tens of milliseconds to compare, and a churn brings hundreds of events a second.
constexpr UINT_PTR eventsTimer = 3;
constexpr UINT eventsDelayMs = 200;
// The lister thread has lists ready: the message carries nothing, the lists wait in its slot.
constexpr UINT listsReadyMessage = WM_APP + 1;

struct TreeWindow {
    WindowTreeHost host = {};
    DWORD language = 0;
    std::string numberFormat = "0x%lx";
    HWND dialog = 0;
    HWND view = 0;
    DesktopTree tree;
    // Reads the levels for the updates, so that listing thousands of windows does not keep
    // Tvix from answering; the window's thread only compares and changes the view.
    LevelLister lister;
    WinEventHook events[2];
    HookHandle keys;
    bool eventsDue = false;
    bool closing = false;
    HWND followed = 0;
    int followTriesLeft = 0;
    // The layout the template gives, which sizing stretches.
    SIZE templateClient = {};
    RECT templateRects[5] = {};
    SIZE minimumTrack = {};
};

TreeWindow* open = nullptr;

const int laidOut[5] = {IDC_TREE_FIND_LABEL, IDC_TREE_FIND, IDC_TREE_HIDE_HIDDEN, IDC_TREE_STATUS,
                        IDC_TREE_VIEW};

std::wstring Text(TreeText text) {
    return WideText(TreeTextFor(open->language, text));
}

void SetStatus(const std::wstring& text) {
    SetDlgItemTextW(open->dialog, IDC_TREE_STATUS, text.c_str());
}

void Relabel() {
    SetWindowTextW(open->dialog, Text(TreeText::Caption).c_str());
    SetDlgItemTextW(open->dialog, IDC_TREE_FIND_LABEL, Text(TreeText::FindLabel).c_str());
    SetDlgItemTextW(open->dialog, IDC_TREE_HIDE_HIDDEN, Text(TreeText::HideHidden).c_str());
    open->tree.SetMessageOnlyLabel(Text(TreeText::MessageOnly));
    open->tree.SetNotRespondingLabel(Text(TreeText::NotResponding));
    open->tree.SetNumberFormat(open->numberFormat.c_str());
}

// ---- Choosing a window

void Choose(HWND window) {
    open->followed = window;
    open->followTriesLeft = 0;
    open->host.chooseTarget(window);
}

// Selects the window's line and makes the window the target; a window without a line (hidden
// while hidden windows are not shown) becomes the target all the same.
void SelectAndChoose(HWND window) {
    HTREEITEM item = open->tree.Reveal(window);
    if (item) open->tree.SelectQuietly(item);
    Choose(window);
}

HWND SelectedWindow() {
    HTREEITEM item = TreeView_GetSelection(open->view);
    if (!item || open->tree.IsMessageOnlyNode(item)) return 0;
    return open->tree.WindowOf(item);
}

void MoveAlong(Move move) {
    HWND from = SelectedWindow();
    if (!from) return;
    HWND to = WindowAfterMove(from, move);
    // Neighbours that the tree does not show are stepped over.
    while (to && !open->tree.HiddenShown() && (move == Move::Next || move == Move::Previous) &&
           !IsWindowVisible(to))
        to = WindowAfterMove(to, move);
    if (!to) {
        SetStatus(Text(move == Move::Owner ? TreeText::NoOwner : TreeText::NoSuchWindow));
        MessageBeep(MB_OK);
        return;
    }
    SetStatus(L"");
    SelectAndChoose(to);
}

WindowFacts FactsOf(HWND window) {
    return WindowFacts{StoredWindowText(window), ClassNameOf(window),
                       open->tree.ProgramName(ProcessOfWindow(window))};
}

void FindNext() {
    wchar_t typed[256];
    GetDlgItemTextW(open->dialog, IDC_TREE_FIND, typed, 256);
    WindowQuery query = ParseWindowQuery(typed);
    HWND found = query.part.empty() ? 0
                                    : FindNextWindow(query, SelectedWindow(),
                                                     open->tree.HiddenShown(),
                                                     GetCurrentProcessId(), FactsOf);
    if (!found) {
        SetStatus(Text(TreeText::NoMatch) + typed);
        MessageBeep(MB_OK);
        return;
    }
    SetStatus(L"");
    SelectAndChoose(found);
}

// ---- Following the target while spying

// A target without a line yet (a window just made) is not listed for here, which takes long on a
// crowded desktop: its level goes to the lister, and the next ticks look again, a few times (a
// hidden window has no line while hidden windows are not shown).
constexpr int followTries = 8;

void Follow() {
    const TrackingState& tracking = *open->host.tracking;
    if (tracking.spying != 1) return;
    if (tracking.target != open->followed) {
        open->followed = tracking.target;
        open->followTriesLeft = IsWindow(tracking.target) ? followTries : 0;
    }
    if (open->followTriesLeft <= 0) return;
    --open->followTriesLeft;
    HTREEITEM item = open->tree.Reveal(tracking.target, DesktopTree::Listing::Later);
    if (!item) return;
    open->tree.SelectQuietly(item);
    open->followTriesLeft = 0;
}

// ---- The tree's own keys

void ShowContextMenu(POINT at);

LRESULT CALLBACK TreeKeysProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    bool modified = (GetKeyState(VK_CONTROL) | GetKeyState(VK_SHIFT) | GetKeyState(VK_MENU)) & 0x8000;
    if (message == WM_KEYDOWN && !modified && open && SelectedWindow()) {
        switch (wParam) {
        case VK_LEFT: MoveAlong(Move::Parent); return 0;
        case VK_RIGHT: MoveAlong(Move::FirstChild); return 0;
        case VK_UP: MoveAlong(Move::Previous); return 0;
        case VK_DOWN: MoveAlong(Move::Next); return 0;
        case 'O': MoveAlong(Move::Owner); return 0;
        }
    }
    // The menu key and Shift+F10 open the line's context menu (Wine's tree view does not turn
    // them into WM_CONTEXTMENU as Windows does); their releases go nowhere, so that it opens once.
    bool shiftOnly = (GetKeyState(VK_SHIFT) & 0x8000) &&
                     !((GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000);
    bool menuKey = (wParam == VK_APPS && !modified) || (wParam == VK_F10 && shiftOnly);
    if (menuKey && open) {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) ShowContextMenu({-1, -1});
        if (message != WM_CHAR && message != WM_SYSCHAR) return 0;
    }
    // The view's search by typed letters would jump among lines that all begin with a handle;
    // the find box finds windows instead.
    if (message == WM_CHAR) return 0;
    return DefSubclassProc(view, message, wParam, lParam);
}

// The program's loop is the main dialog's: keys of this modeless window reach its dialog
// manager (Tab, Enter, Esc, mnemonics) through a hook on the thread's messages.
LRESULT CALLBACK DialogKeysProc(int code, WPARAM removal, LPARAM lParam) {
    MSG* message = (MSG*)lParam;
    if (code == HC_ACTION && removal == PM_REMOVE && open && message &&
        message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST &&
        (message->hwnd == open->dialog || IsChild(open->dialog, message->hwnd)) &&
        IsDialogMessageW(open->dialog, message))
        message->message = WM_NULL;
    return CallNextHookEx(0, code, removal, lParam);
}

// ---- Window events: out of context, so no library goes into other programs

void CALLBACK OnWindowEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
    if (!open || !window || object != OBJID_WINDOW || child != CHILDID_SELF) return;
    open->tree.MarkWindow(window);
    if (!open->eventsDue) {
        open->eventsDue = true;
        SetTimer(open->dialog, eventsTimer, eventsDelayMs, 0);
    }
}

void WatchEvents() {
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    open->events[0].reset(SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_REORDER, 0,
                                          OnWindowEvent, 0, 0, flags));
    open->events[1].reset(SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_PARENTCHANGE, 0,
                                          OnWindowEvent, 0, 0, flags));
}

void StopEvents() {
    for (WinEventHook& hook : open->events)
        hook.reset();
}

// ---- Place

// The window's size and place, a value of its own in the settings key.
const char placeValue[] = "WindowTreePlace";

std::wstring ImageNameOf(DWORD process) {
    ProcessFacts facts = ReadProcessFacts(process);
    return facts.imageName.Known() ? facts.imageName.value : std::wstring();
}

// ---- Layout

void RememberLayout(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    open->templateClient = {client.right, client.bottom};
    for (int i = 0; i < 5; ++i) {
        HWND control = GetDlgItem(dialog, laidOut[i]);
        GetWindowRect(control, &open->templateRects[i]);
        MapWindowPoints(0, dialog, (POINT*)&open->templateRects[i], 2);
    }
    RECT window;
    GetWindowRect(dialog, &window);
    open->minimumTrack = {(window.right - window.left) * 3 / 4, (window.bottom - window.top) / 2};
}

// The find box and the status stretch to the right, the tree to the right and down.
void OnSize(int width, int height) {
    if (!open || open->templateClient.cx == 0) return;
    int dx = width - open->templateClient.cx, dy = height - open->templateClient.cy;
    HDWP moves = BeginDeferWindowPos(5);
    for (int i = 0; i < 5 && moves; ++i) {
        RECT r = open->templateRects[i];
        bool stretches = laidOut[i] == IDC_TREE_FIND || laidOut[i] == IDC_TREE_STATUS ||
                         laidOut[i] == IDC_TREE_VIEW;
        int w = r.right - r.left + (stretches ? dx : 0);
        int h = r.bottom - r.top + (laidOut[i] == IDC_TREE_VIEW ? dy : 0);
        moves = DeferWindowPos(moves, GetDlgItem(open->dialog, laidOut[i]), 0, r.left, r.top,
                               w > 0 ? w : 0, h > 0 ? h : 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (moves) EndDeferWindowPos(moves);
}

// ---- The context menu

void ShowContextMenu(POINT at) {
    HTREEITEM item = TreeView_GetSelection(open->view);
    if (at.x == -1 && at.y == -1) {
        RECT rect = {};
        if (item) TreeView_GetItemRect(open->view, item, &rect, TRUE);
        at = {rect.left, rect.bottom};
        ClientToScreen(open->view, &at);
    }
    if (!SelectedWindow()) return;
    MenuHandle menu(CreatePopupMenu());
    if (!menu) return;
    AppendMenuW(menu.get(), MF_STRING, IDM_TREE_PARENT, Text(TreeText::MenuParent).c_str());
    AppendMenuW(menu.get(), MF_STRING, IDM_TREE_FIRST_CHILD,
                Text(TreeText::MenuFirstChild).c_str());
    AppendMenuW(menu.get(), MF_STRING, IDM_TREE_OWNER, Text(TreeText::MenuOwner).c_str());
    TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, open->dialog, 0);
}

// A right click chooses the line under the cursor first, as a left click would.
void OnRightClick() {
    DWORD position = GetMessagePos();
    TVHITTESTINFO hit = {};
    hit.pt = {(short)LOWORD(position), (short)HIWORD(position)};
    POINT screen = hit.pt;
    ScreenToClient(open->view, &hit.pt);
    HTREEITEM item = TreeView_HitTest(open->view, &hit);
    if (item && (hit.flags & TVHT_ONITEM)) TreeView_SelectItem(open->view, item);
    ShowContextMenu(screen);
}

// ---- Messages

void OnInitDialog(HWND dialog) {
    open->dialog = dialog;
    open->view = GetDlgItem(dialog, IDC_TREE_VIEW);
    open->tree.Attach(open->view, ImageNameOf);
    SetWindowSubclass(open->view, TreeKeysProc, 1, 0);
    RememberLayout(dialog);
    Relabel();
    open->tree.Fill();
    if (open->lister.Start(dialog, listsReadyMessage))
        open->tree.ListElsewhere([](const std::vector<LevelKey>& levels, bool hiddenShown) {
            open->lister.Ask(levels, hiddenShown);
        });
    WatchEvents();
    open->keys = HookHandle(SetWindowsHookExW(WH_GETMESSAGE, DialogKeysProc, 0,
                                              GetCurrentThreadId()));
    SetTimer(dialog, safetyNetTimer, safetyNetPeriodMs, 0);
    SetTimer(dialog, followTimer, followPeriodMs, 0);
    Follow();
}

void OnTimer(WPARAM id) {
    switch (id) {
    case safetyNetTimer: open->tree.UpdateAll(); break;
    case followTimer: Follow(); break;
    case eventsTimer:
        KillTimer(open->dialog, eventsTimer);
        open->eventsDue = false;
        open->tree.UpdateMarked();
        break;
    }
}

void OnCommand(WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        // Enter: in the find box the next match, on the tree the line selected.
        if (GetFocus() == GetDlgItem(open->dialog, IDC_TREE_FIND))
            FindNext();
        else if (SelectedWindow())
            Choose(SelectedWindow());
        break;
    case IDCANCEL: ShowStoreFailures(CloseWindowTree()); break;
    case IDC_TREE_HIDE_HIDDEN:
        if (HIWORD(wParam) == BN_CLICKED)
            open->tree.SetHiddenShown(
                IsDlgButtonChecked(open->dialog, IDC_TREE_HIDE_HIDDEN) != BST_CHECKED);
        break;
    case IDC_TREE_FIND:
        if (HIWORD(wParam) == EN_CHANGE) SetStatus(L"");
        break;
    case IDM_TREE_PARENT: MoveAlong(Move::Parent); break;
    case IDM_TREE_FIRST_CHILD: MoveAlong(Move::FirstChild); break;
    case IDM_TREE_OWNER: MoveAlong(Move::Owner); break;
    }
}

// Answers WM_NOTIFY; a dialog gives a notification's result through DWLP_MSGRESULT.
INT_PTR OnNotify(HWND dialog, NMHDR* header) {
    if (!header || header->idFrom != IDC_TREE_VIEW) return 0;
    LRESULT result = 0;
    switch (header->code) {
    case TVN_ITEMEXPANDINGW: open->tree.OnItemExpanding(*(NMTREEVIEWW*)header); break;
    case TVN_DELETEITEMW: open->tree.OnDeleteItem(*(NMTREEVIEWW*)header); break;
    case TVN_GETDISPINFOW: open->tree.OnGetDispInfo(*(NMTVDISPINFOW*)header); break;
    case NM_CUSTOMDRAW: result = open->tree.OnCustomDraw(*(NMTVCUSTOMDRAW*)header); break;
    case TVN_SELCHANGEDW: {
        const NMTREEVIEWW& info = *(NMTREEVIEWW*)header;
        if (!open->closing && !open->tree.ChangingSelection() &&
            !open->tree.IsMessageOnlyNode(info.itemNew.hItem))
            Choose((HWND)info.itemNew.lParam);
        break;
    }
    case NM_RCLICK:
        OnRightClick();
        result = 1;
        break;
    default: return 0;
    }
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return 1;
}

// The lists the thread finished: the view is changed to match them, in one batch.
void OnListsReady() {
    if (!open->closing) open->tree.ApplyLists(open->lister.TakeFinished());
}

void OnDestroy() {
    open->closing = true;
    // The thread ends first: nothing is posted to the window once it goes.
    open->lister.Stop();
    open->tree.ListElsewhere(nullptr);
    StopEvents();
    KillTimer(open->dialog, safetyNetTimer);
    KillTimer(open->dialog, followTimer);
    KillTimer(open->dialog, eventsTimer);
    open->keys = HookHandle();
    RemoveWindowSubclass(open->view, TreeKeysProc, 1);
}

INT_PTR CALLBACK TreeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!open) return 0;
    switch (message) {
    case WM_INITDIALOG: OnInitDialog(dialog); return TRUE;
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_GETMINMAXINFO:
        ((MINMAXINFO*)lParam)->ptMinTrackSize = {open->minimumTrack.cx, open->minimumTrack.cy};
        return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case listsReadyMessage: OnListsReady(); return 0;
    case WM_COMMAND: OnCommand(wParam); return 0;
    case WM_NOTIFY: return OnNotify(dialog, (NMHDR*)lParam);
    case WM_CONTEXTMENU:
        if ((HWND)wParam == open->view)
            ShowContextMenu({(short)LOWORD(lParam), (short)HIWORD(lParam)});
        return 0;
    case WM_CLOSE: ShowStoreFailures(CloseWindowTree()); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_NCDESTROY:
        delete open;
        open = nullptr;
        return 0;
    }
    return 0;
}

} // namespace

void OpenWindowTree(const WindowTreeHost& host, DWORD language, const char* numberFormat) {
    if (open) {
        ShowWindow(open->dialog, SW_SHOWNORMAL);
        SetForegroundWindow(open->dialog);
        return;
    }
    open = new TreeWindow;
    open->host = host;
    open->language = language;
    open->numberFormat = numberFormat;
    HWND dialog = CreateDialogParamW(host.instance, MAKEINTRESOURCEW(IDD_WINDOW_TREE), host.owner,
                                     TreeDlgProc, 0);
    if (!dialog) {
        delete open;
        open = nullptr;
        return;
    }
    // Beside the main dialog, where it covers nothing of it.
    RECT ownerRect;
    GetWindowRect(host.owner, &ownerRect);
    SetWindowPos(dialog, 0, ownerRect.right, ownerRect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    StoreReport placeRead = RestoreWindowPlace(dialog, placeValue, PlaceForm::Rectangle);
    ShowWindow(dialog, SW_SHOW);
    SetFocus(GetDlgItem(dialog, IDC_TREE_FIND));
    ShowStoreFailures(placeRead);
}

void ApplyWindowTreeSettings(DWORD language, const char* numberFormat) {
    if (!open) return;
    open->language = language;
    open->numberFormat = numberFormat;
    Relabel();
}

StoreReport CloseWindowTree() {
    if (!open) return StoreReport();
    StoreReport kept = KeepWindowPlace(open->dialog, placeValue, PlaceForm::Rectangle);
    DestroyWindow(open->dialog);
    return kept;
}

HWND WindowTreeDialog() {
    return open ? open->dialog : 0;
}
