// The style lists: filling them once, showing a word as a selection, composing a word from one.
#include "StyleLists.h"
#include "win32/BoundedCalls.h"

void FillStyleList(HWND list, const StyleEntry* table, int count) {
    for (int i = 0; i < count; ++i)
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)table[i].name);
}

void ShowStyleWord(HWND list, const StyleEntry* table, int count, DWORD word) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int i = 0; i < count; ++i)
        if (table[i].value & word) SendMessageA(list, LB_SETSEL, TRUE, i);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
}

void UpdateStyleWord(HWND list, const StyleEntry* table, int count, DWORD word) {
    // Rebuilding a shown list repaints it, which costs more than the whole refresh otherwise.
    int selected[windowStyleCount];
    LRESULT selectedCount = SendMessageA(list, LB_GETSELITEMS, windowStyleCount, (LPARAM)selected);
    bool same = selectedCount >= 0 && count <= windowStyleCount;
    int next = 0;
    for (int i = 0; same && i < count; ++i) {
        bool shown = next < selectedCount && selected[next] == i;
        if (shown) ++next;
        same = shown == ((table[i].value & word) != 0);
    }
    if (!same || next != selectedCount) ShowStyleWord(list, table, count, word);
}

DWORD ComposeStyleWord(const StyleEntry* table, int count, const int* positions,
                       unsigned positionCount) {
    DWORD word = 0;
    for (unsigned i = 0; i < positionCount; ++i)
        if (positions[i] >= 0 && positions[i] < count) word |= table[positions[i]].value;
    return word;
}

void ApplyStyleSelection(HWND window, int index, const int* positions, unsigned count) {
    bool extended = index == GWL_EXSTYLE;
    const StyleEntry* table = extended ? ExStyleTable : WindowStyleTable;
    int tableCount = extended ? exStyleCount : windowStyleCount;
    SetTargetWindowLong(window, index, (LONG)ComposeStyleWord(table, tableCount, positions, count));
}
