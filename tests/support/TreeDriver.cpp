// Reading and driving Tvix's Windows window from another process.
#include "TreeDriver.h"
#include "BoundedSend.h"
#include "ControlInput.h"
#include "Keyboard.h"
#include "RemoteMemory.h"
#include "ScreenPixels.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "res/resource.h"
#include <algorithm>

namespace tvixtest {

HWND TreeWindowOf(const Tvix& tvix) {
    return FindProcessDialog(tvix.Id(), IDC_TREE_VIEW);
}

HWND OpenTreeWindow(const Tvix& tvix) {
    HWND found = 0;
    PressUntil(tvix.Control(IDC_SHOW_TREE), [&] { return (found = TreeWindowOf(tvix)) != 0; });
    return found;
}

namespace {

HTREEITEM Next(HWND view, HTREEITEM item, UINT how) {
    LRESULT answer = SendBoundedW(view, TVM_GETNEXTITEM, how, (LPARAM)item);
    return answer == noAnswer ? 0 : (HTREEITEM)answer;
}

constexpr int textCapacity = 512;

// One item read through a record placed in Tvix's process.
bool ReadItem(HWND view, ForeignMemory& memory, HTREEITEM item, TreeLine* line) {
    TVITEMW record = {};
    record.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    record.hItem = item;
    record.stateMask = (UINT)-1;
    record.pszText = (LPWSTR)((BYTE*)memory.Address() + sizeof(TVITEMW));
    record.cchTextMax = textCapacity;
    if (!memory.Write(&record, sizeof record)) return false;
    if (SendBoundedW(view, TVM_GETITEMW, 0, (LPARAM)memory.Address()) != TRUE) return false;
    wchar_t text[textCapacity] = {};
    if (!memory.Read(&record, sizeof record) ||
        !memory.Read(text, sizeof text, sizeof(TVITEMW)))
        return false;
    text[textCapacity - 1] = 0;
    line->item = item;
    line->window = (HWND)record.lParam;
    line->text = text;
    line->state = record.state;
    return true;
}

void Collect(HWND view, ForeignMemory& memory, HTREEITEM first, int depth, bool deep,
             std::vector<TreeLine>* lines) {
    for (HTREEITEM item = first; item && lines->size() < 100000; item = Next(view, item, TVGN_NEXT)) {
        TreeLine line = {};
        if (!ReadItem(view, memory, item, &line)) continue;
        line.depth = depth;
        lines->push_back(line);
        if (deep) Collect(view, memory, Next(view, item, TVGN_CHILD), depth + 1, true, lines);
    }
}

} // namespace

std::vector<TreeLine> TreeLines(HWND view) {
    std::vector<TreeLine> lines;
    ForeignMemory memory(view, sizeof(TVITEMW) + textCapacity * sizeof(wchar_t));
    if (!memory.Address()) return lines;
    Collect(view, memory, Next(view, 0, TVGN_ROOT), 0, true, &lines);
    return lines;
}

std::vector<TreeLine> LevelLines(HWND view, HTREEITEM parent) {
    std::vector<TreeLine> lines;
    ForeignMemory memory(view, sizeof(TVITEMW) + textCapacity * sizeof(wchar_t));
    if (!memory.Address()) return lines;
    HTREEITEM first = parent ? Next(view, parent, TVGN_CHILD) : Next(view, 0, TVGN_ROOT);
    Collect(view, memory, first, 0, false, &lines);
    return lines;
}

TreeLine LineOf(HWND view, HWND window) {
    for (const TreeLine& line : TreeLines(view))
        if (line.window == window) return line;
    return TreeLine{};
}

HWND SelectedTreeWindow(HWND view) {
    HTREEITEM selected = Next(view, 0, TVGN_CARET);
    if (!selected) return 0;
    for (const TreeLine& line : TreeLines(view))
        if (line.item == selected) return line.window;
    return 0;
}

HWND TreeWindowWithText(HWND view, const std::wstring& part) {
    for (const TreeLine& line : TreeLines(view))
        if (line.text.find(part) != std::wstring::npos) return line.window;
    return 0;
}

RECT LineScreenRect(HWND view, HTREEITEM item) {
    ForeignMemory memory(view, sizeof(RECT));
    RECT rect = {};
    *(HTREEITEM*)&rect = item;
    if (!memory.Write(&rect, sizeof rect) ||
        SendBoundedW(view, TVM_GETITEMRECT, TRUE, (LPARAM)memory.Address()) != TRUE ||
        !memory.Read(&rect, sizeof rect))
        return RECT{};
    MapWindowPoints(view, 0, (POINT*)&rect, 2);
    return rect;
}

std::vector<COLORREF> LineColours(HWND view, HTREEITEM item) {
    std::vector<COLORREF> colours;
    RECT rect = LineScreenRect(view, item);
    if (IsRectEmpty(&rect)) return colours;
    std::vector<POINT> points;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            points.push_back({x, y});
    for (COLORREF colour : ScreenPixels(points))
        if (std::find(colours.begin(), colours.end(), colour) == colours.end())
            colours.push_back(colour);
    return colours;
}

bool FocusTreeView(HWND treeWindow) {
    HWND view = GetDlgItem(treeWindow, IDC_TREE_VIEW);
    if (FocusOf(view) == view) return true;
    ClickToFocus(GetDlgItem(treeWindow, IDC_TREE_FIND));
    PressKey(VK_TAB);
    if (!WaitFor([&] { return FocusOf(view) == GetDlgItem(treeWindow, IDC_TREE_HIDE_HIDDEN); }))
        return false;
    PressKey(VK_TAB);
    return WaitFor([&] { return FocusOf(view) == view; });
}

bool FindInTree(HWND treeWindow, const std::string& text) {
    HWND box = GetDlgItem(treeWindow, IDC_TREE_FIND);
    std::wstring wide(text.begin(), text.end());
    SendBoundedW(box, WM_SETTEXT, 0, (LPARAM)wide.c_str());
    // Enter elsewhere (on the tree's line) would choose another window. Under Wine a click soon
    // after a menu closed by a key can be lost, leaving the focus where it was: click again.
    bool focused = false;
    for (int click = 0; click < 3 && !focused; ++click)
        focused = ClickToFocus(box);
    if (!focused) return false;
    PressKey(VK_RETURN);
    return true;
}

} // namespace tvixtest
