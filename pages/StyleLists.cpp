// The style lists: filling them once, showing a word as a selection, composing a word from one.
#include "StyleLists.h"
#include "win32/BoundedCalls.h"

void FillStyleList(HWND list, const StyleEntry* table, int count) {
    for (int i = 0; i < count; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)table[i].name);
}

namespace {

// The positions the list shows selected, in order, and their number (0 on failure).
int SelectedPositions(HWND list, int (&positions)[windowStyleCount]) {
    LRESULT count = SendMessageW(list, LB_GETSELITEMS, windowStyleCount, (LPARAM)positions);
    return count > 0 ? (int)count : 0;
}

// Where the list scrolls to bring an item fully into view, as selecting it does: up to the item
// when it lies above, down until it is the last whole row when it lies below, never past the end.
struct Scrolling {
    int top, rows, maxTop;
    void BringIntoView(int index) {
        if (index <= top)
            top = index;
        else if (index >= top + rows)
            top = index - rows + 1;
        if (top > maxTop) top = maxTop;
        if (top < 0) top = 0;
    }
};

Scrolling ScrollingOf(HWND list, int count) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(list, &client);
    int itemHeight = (int)SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    int rows = itemHeight > 0 ? (client.bottom - client.top) / itemHeight : 1;
    int maxTop = count - rows;
    return Scrolling{(int)SendMessageW(list, LB_GETTOPINDEX, 0, 0), rows, maxTop > 0 ? maxTop : 0};
}

} // namespace

void UpdateStyleWord(HWND list, const StyleEntry* table, int count, DWORD word) {
    if (count > windowStyleCount) return;
    int positions[windowStyleCount];
    int shownCount = SelectedPositions(list, positions);
    bool shown[windowStyleCount] = {};
    for (int i = 0; i < shownCount; ++i)
        if (positions[i] >= 0 && positions[i] < count) shown[positions[i]] = true;
    int changed = 0, first = -1, last = -1;
    for (int i = 0; i < count; ++i) {
        bool wanted = (table[i].value & word) != 0;
        if (wanted && first < 0) first = i;
        if (wanted) last = i;
        if (wanted == shown[i]) continue;
        // One item at a time: a range message moves neither the caret nor the anchor, and repaints
        // only the item.
        SendMessageW(list, LB_SELITEMRANGE, wanted, MAKELPARAM(i, i));
        ++changed;
    }
    if (!changed || first < 0) return;
    // Selecting the items one by one in table order, as the list was once rebuilt, moves the caret
    // to each and the anchor with it, and scrolls each into view unless the caret is on it
    // already. In table order every step after the first only scrolls down, so the first and the
    // last step decide where the list ends; it scrolls there at once, since each scroll repaints
    // it whole, and not at all when it ends where it was.
    int caret = (int)SendMessageW(list, LB_GETCARETINDEX, 0, 0);
    int start = first;
    if (start == caret) {
        start = -1;
        for (int i = first + 1; i <= last && start < 0; ++i)
            if (table[i].value & word) start = i;
    }
    Scrolling scrolling = ScrollingOf(list, count);
    const int top = scrolling.top;
    if (start >= 0) scrolling.BringIntoView(start);
    if (start >= 0 && last != start) scrolling.BringIntoView(last);
    if (scrolling.top != top) SendMessageW(list, LB_SETTOPINDEX, scrolling.top, 0);
    // In view now: the caret moves without scrolling.
    SendMessageW(list, LB_SETCARETINDEX, last, FALSE);
    SendMessageW(list, LB_SETANCHORINDEX, last, 0);
}

DWORD ComposeStyleWord(const StyleEntry* table, int count, const int* positions,
                       unsigned positionCount) {
    DWORD word = 0;
    for (unsigned i = 0; i < positionCount; ++i)
        if (positions[i] >= 0 && positions[i] < count) word |= table[positions[i]].value;
    return word;
}

bool ApplyStyleSelection(HWND window, int index, const int* positions, unsigned count) {
    bool extended = index == GWL_EXSTYLE;
    const StyleEntry* table = extended ? ExStyleTable : WindowStyleTable;
    int tableCount = extended ? exStyleCount : windowStyleCount;
    return SetTargetWindowLong(window, index,
                               (LONG)ComposeStyleWord(table, tableCount, positions, count));
}
