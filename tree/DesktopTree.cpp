// The tree view's lines and the comparisons that keep them true to the desktop.
#include "DesktopTree.h"
#include "settings/LanguageTables.h"
#include "win32/WindowNames.h"
#include <vector>

void DesktopTree::Attach(HWND treeView, ProgramNameOf programName) {
    view_ = treeView;
    programName_ = std::move(programName);
}

void DesktopTree::Fill() {
    ++quiet_;
    Measuring measuring(measuring_);
    TreeView_DeleteAllItems(view_);
    lines_.clear();
    levels_.clear();
    shownLists_.clear();
    programs_.clear();
    markedLevels_.clear();
    markedLines_.clear();
    redrawDue_.clear();
    messageNode_ = 0;
    messageNodeRead_ = false;
    // The node of the message-only windows stands first, so that the top level's windows are
    // added at its end as it is read: the view's cheapest insertion.
    TVINSERTSTRUCTW insert = {};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_FIRST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.cChildren = 1;
    insert.item.lParam = (LPARAM)MessageOnlyLevel();
    messageNode_ = (HTREEITEM)SendMessageW(view_, TVM_INSERTITEMW, 0, (LPARAM)&insert);
    CompareLevel(desktopLevel);
    --quiet_;
}

void DesktopTree::SetHiddenShown(bool shown) {
    if (shown == hiddenShown_) return;
    hiddenShown_ = shown;
    UpdateAll();
}

void DesktopTree::SetNumberFormat(const char* format) {
    std::wstring wide = WideText(format);
    if (wide == numberFormat_) return;
    numberFormat_ = wide;
    if (view_) InvalidateRect(view_, 0, TRUE);
}

void DesktopTree::SetMessageOnlyLabel(const std::wstring& label) {
    messageOnlyLabel_ = label;
    if (view_) InvalidateRect(view_, 0, TRUE);
}

void DesktopTree::SetNotRespondingLabel(const std::wstring& label) {
    notRespondingLabel_ = label;
    if (view_) InvalidateRect(view_, 0, TRUE);
}

HWND DesktopTree::WindowOf(HTREEITEM item) const {
    if (!item) return 0;
    TVITEMW data = {};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    if (!SendMessageW(view_, TVM_GETITEMW, 0, (LPARAM)&data)) return 0;
    return (HWND)data.lParam;
}

HTREEITEM DesktopTree::ItemOf(HWND window) const {
    auto found = lines_.find(window);
    return found == lines_.end() ? 0 : found->second.item;
}

HTREEITEM DesktopTree::ParentItemOf(LevelKey level) const {
    if (level == desktopLevel) return TVI_ROOT;
    if (level == MessageOnlyLevel()) return messageNode_;
    return ItemOf(level);
}

bool DesktopTree::LevelRead(LevelKey level) const {
    if (level == desktopLevel) return true;
    if (level == MessageOnlyLevel()) return messageNode_ && messageNodeRead_;
    auto found = lines_.find(level);
    return found != lines_.end() && found->second.childrenRead;
}

void DesktopTree::ReadChildren(HWND level) {
    if (level == MessageOnlyLevel()) {
        messageNodeRead_ = true;
    } else {
        auto found = lines_.find(level);
        if (found == lines_.end() || found->second.childrenRead) return;
        found->second.childrenRead = true;
    }
    CompareLevel(level);
}

HTREEITEM DesktopTree::InsertLine(HWND window, LevelKey level, HTREEITEM after) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = ParentItemOf(level);
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    insert.item.lParam = (LPARAM)window;
    Measuring measuring(measuring_);
    HTREEITEM item = (HTREEITEM)SendMessageW(view_, TVM_INSERTITEMW, 0, (LPARAM)&insert);
    if (!item) return after;
    Line line;
    line.item = item;
    line.level = level;
    lines_[window] = line;
    return item;
}

void DesktopTree::RemoveLine(HWND window) {
    HTREEITEM item = ItemOf(window);
    // The view's notification for each line it deletes forgets that line and those below it.
    Measuring measuring(measuring_);
    if (item) TreeView_DeleteItem(view_, item);
}

void DesktopTree::DrawingOff() {
    if (redrawOff_) return;
    redrawOff_ = true;
    SendMessageW(view_, WM_SETREDRAW, FALSE, 0);
}

DesktopTree::Batch::~Batch() {
    if (--tree_.batches_ > 0 || !tree_.redrawOff_) return;
    tree_.redrawOff_ = false;
    {
        // Drawing on again, the view measures every line it holds: by their handles, as when
        // they were added.
        Measuring measuring(tree_.measuring_);
        SendMessageW(tree_.view_, WM_SETREDRAW, TRUE, 0);
    }
    InvalidateRect(tree_.view_, 0, TRUE);
}

void DesktopTree::CompareLevel(LevelKey level) {
    if (!LevelRead(level)) return;
    Batch batch(*this);
    ApplyList(ListLevel(level, hiddenShown_));
}

void DesktopTree::CompareLevels(const std::vector<LevelKey>& levels) {
    if (levels.empty()) return;
    if (listElsewhere_) {
        listElsewhere_(levels, hiddenShown_);
        return;
    }
    Batch batch(*this);
    for (LevelKey level : levels)
        if (LevelRead(level)) ApplyList(ListLevel(level, hiddenShown_));
}

void DesktopTree::ApplyLists(const std::vector<LevelList>& lists) {
    Batch batch(*this);
    for (const LevelList& list : lists)
        ApplyList(list);
}

bool DesktopTree::HasLineOn(HWND window, LevelKey level) const {
    auto found = lines_.find(window);
    return found != lines_.end() && found->second.level == level;
}

// The level's lines are compared with the list the tree keeps of them, not read back from the
// view: the view looks up every item handle it is given among all its items.
void DesktopTree::ApplyList(const LevelList& list) {
    LevelKey level = list.level;
    if (!list.complete || list.hiddenShown != hiddenShown_ || !LevelRead(level)) return;
    HTREEITEM parent = ParentItemOf(level);
    if (!parent) return;
    auto shown = shownLists_.find(level);
    if (shown != shownLists_.end() && shown->second > list.sequence) return;
    shownLists_[level] = list.sequence;
    const std::vector<HWND>& expected = list.windows;

    // Nothing to do when the level is as its lines show it, the safety net's usual finding.
    if (expected == levels_[level]) return;
    std::unordered_set<HWND> wanted(expected.begin(), expected.end());
    DrawingOff();

    ++quiet_;
    HTREEITEM selectedItem = TreeView_GetSelection(view_);
    HWND selected = selectedItem && selectedItem != messageNode_ ? WindowOf(selectedItem) : 0;
    // The lines still on this level (a window may have moved to another since).
    std::vector<HWND> current;
    for (HWND window : levels_[level]) {
        auto found = lines_.find(window);
        if (found == lines_.end() || found->second.level != level) continue;
        if (wanted.count(window))
            current.push_back(window);
        else
            RemoveLine(window);
    }

    // The lines left are in the desktop's order but for those that moved: each window that is not
    // the next line is moved (or put) there. A window brought to the top moves alone.
    std::vector<HWND> now;
    now.reserve(expected.size());
    std::unordered_set<HWND> moved;
    size_t next = 0;
    HTREEITEM after = level == desktopLevel && messageNode_ ? messageNode_ : TVI_FIRST;
    for (HWND window : expected) {
        while (next < current.size() && moved.count(current[next]))
            ++next;
        if (next < current.size() && current[next] == window) {
            after = ItemOf(window);
            ++next;
            now.push_back(window);
            continue;
        }
        bool reopen = false;
        auto found = lines_.find(window);
        if (found != lines_.end()) {
            reopen = found->second.childrenRead &&
                     (TreeView_GetItemState(view_, found->second.item, TVIS_EXPANDED) &
                      TVIS_EXPANDED);
            RemoveLine(window);
            moved.insert(window);
        }
        // Past the lines that stay, a line goes at the end, which the view does at once.
        after = InsertLine(window, level, next >= current.size() ? TVI_LAST : after);
        now.push_back(window);
        Measuring measuring(measuring_);
        if (reopen) TreeView_Expand(view_, after, TVE_EXPAND);
        if (window == selected) TreeView_SelectItem(view_, after);
    }
    levels_[level] = std::move(now);
    --quiet_;
}

void DesktopTree::OnItemExpanding(const NMTREEVIEWW& info) {
    if (!(info.action & TVE_EXPAND)) return;
    ReadChildren((HWND)info.itemNew.lParam);
}

void DesktopTree::OnDeleteItem(const NMTREEVIEWW& info) {
    HTREEITEM item = info.itemOld.hItem;
    if (item == messageNode_) {
        messageNode_ = 0;
        messageNodeRead_ = false;
        levels_.erase(MessageOnlyLevel());
        shownLists_.erase(MessageOnlyLevel());
        return;
    }
    HWND window = (HWND)info.itemOld.lParam;
    auto found = lines_.find(window);
    if (found != lines_.end() && found->second.item == item) {
        lines_.erase(found);
        levels_.erase(window);
        shownLists_.erase(window);
    }
}

bool DesktopTree::Reread(HWND window, Line& line) {
    Line before = line;
    ReadFacts(window, line);
    if (!before.factsRead) return false;
    if (line.visible != before.visible && !hiddenShown_) markedLevels_.insert(line.level);
    return line.text != before.text || line.visible != before.visible ||
           line.hung != before.hung || line.hasChildren != before.hasChildren;
}

void DesktopTree::ReadFacts(HWND window, Line& line) {
    line.readAt = GetTickCount();
    line.text = StoredWindowText(window);
    // A window keeps its class and process for life.
    if (!line.factsRead) {
        line.className = ClassNameOf(window);
        line.process = ProcessOfWindow(window);
    }
    line.visible = IsWindowVisible(window) != 0;
    line.hung = IsHungAppWindow(window) != 0;
    line.hasChildren = GetWindow(window, GW_CHILD) != 0;
    line.factsRead = true;
}

std::wstring DesktopTree::ProgramName(DWORD process) {
    if (!process) return std::wstring();
    auto found = programs_.find(process);
    if (found != programs_.end()) return found->second;
    std::wstring name = programName_ ? programName_(process) : std::wstring();
    programs_[process] = name;
    return name;
}

std::wstring DesktopTree::Format(HWND window, const Line& line) {
    wchar_t handle[32];
    wsprintfW(handle, numberFormat_.c_str(), (DWORD)(ULONG_PTR)window);
    std::wstring text = handle;
    text += L" \"";
    text += line.text;
    text += L"\" ";
    text += line.className;
    std::wstring program = ProgramName(line.process);
    if (!program.empty()) text += L" " + program;
    if (line.hung) text += L" " + notRespondingLabel_;
    return text;
}

std::wstring DesktopTree::LineText(HWND window) {
    auto found = lines_.find(window);
    if (found == lines_.end()) return std::wstring();
    Line& line = found->second;
    // Asked for (drawn, or read by another program): read again unless just read, so that a line
    // out of view is as fresh as one in it.
    // A change seen so is drawn at the next update: the view may not be drawing now.
    if ((!line.factsRead || GetTickCount() - line.readAt > freshForMs) && Reread(window, line))
        redrawDue_.insert(window);
    return Format(window, line);
}

// Whether a line has children to open: its read level, what was read of it, or the window asked.
bool DesktopTree::HasChildren(HWND window) const {
    auto level = levels_.find(window);
    if (level != levels_.end()) return !level->second.empty();
    auto found = lines_.find(window);
    if (found != lines_.end() && found->second.factsRead) return found->second.hasChildren;
    return GetWindow(window, GW_CHILD) != 0;
}

void DesktopTree::OnGetDispInfo(NMTVDISPINFOW& info) {
    HWND window = (HWND)info.item.lParam;
    bool node = info.item.hItem == messageNode_;
    // The view asks for lines to measure them while Tvix changes it (for a line added, every
    // line at times): the handle serves for that, and a window is read once its line is drawn
    // or read by another program, not for each of thousands. (Lines are then measured by their
    // handles: the sideways scroll may fall short of a long line.)
    if (measuring_ && !node) {
        if ((info.item.mask & TVIF_TEXT) && info.item.pszText && info.item.cchTextMax > 0) {
            wchar_t handle[32];
            wsprintfW(handle, numberFormat_.c_str(), (DWORD)(ULONG_PTR)window);
            lstrcpynW(info.item.pszText, handle, info.item.cchTextMax);
        }
        if (info.item.mask & TVIF_CHILDREN) info.item.cChildren = HasChildren(window) ? 1 : 0;
        return;
    }
    if (info.item.mask & TVIF_TEXT) {
        dispText_ = node ? messageOnlyLabel_ : LineText(window);
        if (info.item.pszText && info.item.cchTextMax > 0)
            lstrcpynW(info.item.pszText, dispText_.c_str(), info.item.cchTextMax);
    }
    if (info.item.mask & TVIF_CHILDREN) info.item.cChildren = node || HasChildren(window) ? 1 : 0;
}

LRESULT DesktopTree::OnCustomDraw(NMTVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        auto found = lines_.find((HWND)draw.nmcd.lItemlParam);
        if (found != lines_.end() && found->second.factsRead && !found->second.visible &&
            !(draw.nmcd.uItemState & CDIS_SELECTED))
            draw.clrText = GetSysColor(COLOR_GRAYTEXT);
        return CDRF_DODEFAULT;
    }
    }
    return CDRF_DODEFAULT;
}

void DesktopTree::MarkLevel(LevelKey level) {
    markedLevels_.insert(level);
}

void DesktopTree::MarkLine(HWND window) {
    markedLines_.insert(window);
}

void DesktopTree::MarkWindow(HWND window) {
    auto found = lines_.find(window);
    if (found != lines_.end()) {
        markedLevels_.insert(found->second.level);
        markedLines_.insert(window);
        return;
    }
    LevelKey level = LevelOf(window);
    if (level != window) markedLevels_.insert(level);
}

void DesktopTree::RefreshLine(HWND window) {
    auto found = lines_.find(window);
    if (found == lines_.end() || !found->second.factsRead) return;
    Line& line = found->second;
    if (!Reread(window, line) && !redrawDue_.erase(window)) return;
    // Setting the callbacks again makes the view ask for the line anew and redraw it.
    TVITEMW item = {};
    item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_CHILDREN;
    item.hItem = line.item;
    item.pszText = LPSTR_TEXTCALLBACKW;
    item.cChildren = I_CHILDRENCALLBACK;
    Measuring measuring(measuring_);
    SendMessageW(view_, TVM_SETITEMW, 0, (LPARAM)&item);
}

void DesktopTree::RefreshLinesInView() {
    int count = (int)SendMessageW(view_, TVM_GETVISIBLECOUNT, 0, 0) + 1;
    std::vector<HWND> shown;
    for (HTREEITEM item = TreeView_GetFirstVisible(view_); item && count-- > 0;
         item = TreeView_GetNextVisible(view_, item))
        if (item != messageNode_) shown.push_back(WindowOf(item));
    for (HWND window : shown)
        RefreshLine(window);
}

void DesktopTree::RedrawDue() {
    std::vector<HWND> due(redrawDue_.begin(), redrawDue_.end());
    for (HWND window : due)
        RefreshLine(window);
    redrawDue_.clear();
}

void DesktopTree::UpdateMarked() {
    RedrawDue();
    std::vector<HWND> lines(markedLines_.begin(), markedLines_.end());
    markedLines_.clear();
    for (HWND window : lines)
        RefreshLine(window);
    std::vector<HWND> levels(markedLevels_.begin(), markedLevels_.end());
    markedLevels_.clear();
    CompareLevels(levels);
    // A closed node's button shows whether it has children now.
    for (LevelKey level : levels)
        if (level != desktopLevel && level != MessageOnlyLevel()) RefreshLine(level);
}

void DesktopTree::UpdateAll() {
    // A process identifier may have been given to a new program since a name was kept for it.
    programs_.clear();
    RedrawDue();
    markedLevels_.clear();
    markedLines_.clear();
    std::vector<LevelKey> levels = {desktopLevel};
    if (messageNodeRead_) levels.push_back(MessageOnlyLevel());
    for (const auto& entry : lines_)
        if (entry.second.childrenRead) levels.push_back(entry.first);
    CompareLevels(levels);
    RefreshLinesInView();
    // A line that changed its visibility while hidden windows are hidden goes or comes now.
    std::vector<HWND> again(markedLevels_.begin(), markedLevels_.end());
    markedLevels_.clear();
    CompareLevels(again);
}

HTREEITEM DesktopTree::Reveal(HWND window, Listing listing) {
    std::vector<LevelKey> levels = LevelsAbove(window);
    if (levels.empty()) return 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelKey level = levels[i];
        HTREEITEM item = ParentItemOf(level);
        if (!item) return 0;
        // A level is listed again only when the way down has no line on it yet (a window just
        // made): listing the top level takes long with thousands of windows.
        HWND below = i + 1 < levels.size() ? levels[i + 1] : window;
        if (!LevelRead(level))
            ReadChildren(level);
        else if (!HasLineOn(below, level)) {
            if (listing == Listing::Later && listElsewhere_) {
                listElsewhere_({level}, hiddenShown_);
                return 0;
            }
            CompareLevel(level);
        }
        Measuring measuring(measuring_);
        if (item != TVI_ROOT) TreeView_Expand(view_, item, TVE_EXPAND);
    }
    return ItemOf(window);
}

void DesktopTree::SelectQuietly(HTREEITEM item) {
    ++quiet_;
    Measuring measuring(measuring_);
    TreeView_SelectItem(view_, item);
    TreeView_EnsureVisible(view_, item);
    // The view scrolls a long line sideways to its end; the handles at the lines' start stay in
    // sight instead.
    SendMessageW(view_, WM_HSCROLL, SB_LEFT, 0);
    --quiet_;
}
