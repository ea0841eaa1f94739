// Implementation of the reads of another process's controls.
#include "RemoteControls.h"
#include "BoundedSend.h"
#include "RemoteMemory.h"
#include "TvixTexts.h"
#include <commctrl.h>

namespace tvixtest {

// The system carries WM_GETTEXT's buffer across processes, so a local array will do. The 1024
// characters include the terminator, so a longer text is cut to 1023.
std::string WindowText(HWND window) {
    wchar_t text[1024] = L"";
    if (SendBoundedW(window, WM_GETTEXT, 1024, (LPARAM)text) == noAnswer) return std::string();
    text[1023] = 0;
    return Utf8(text);
}

// An item that gives no text stays in the list as an empty string, so positions in the result
// match the list box's indices.
std::vector<std::wstring> ListItems(HWND list) {
    std::vector<std::wstring> items;
    LRESULT count = SendBoundedW(list, LB_GETCOUNT);
    if (count == noAnswer) return items;
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        SendBoundedW(list, LB_GETTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

std::vector<int> SelectedItems(HWND list) {
    std::vector<int> selected;
    LRESULT count = SendBoundedW(list, LB_GETCOUNT);
    if (count == noAnswer) return selected;
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT state = SendBoundedW(list, LB_GETSEL, i);
        // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and a
        // negative one on error; only the first counts.
        if (state != noAnswer && state > 0) selected.push_back((int)i);
    }
    return selected;
}

std::vector<std::string> ComboItems(HWND combo) {
    // Read wide, as the control keeps them.
    std::vector<std::string> items;
    LRESULT count = SendBoundedW(combo, CB_GETCOUNT);
    // A lone "?" tells a combo box that did not answer from one that has no entries.
    if (count == noAnswer) return {"?"};
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = L"";
        if (SendBoundedW(combo, CB_GETLBTEXT, i, (LPARAM)text) == noAnswer) lstrcpyW(text, L"?");
        items.push_back(Utf8(text));
    }
    return items;
}

std::string TabItemText(HWND tab, int index) {
    // The item record and its text buffer, both in the tab control's process.
    constexpr SIZE_T textOffset = 64, textSize = 256;
    // Unlike the list box messages, TCM_GETITEMW is not carried across processes, so record and
    // text must lie in the target. The record starts at 0 and the text at 64, 320 bytes in all,
    // leaving room for 128 wide characters.
    ForeignMemory memory(tab, textOffset + textSize);
    constexpr int capacity = (int)(textSize / sizeof(wchar_t));
    wchar_t empty[capacity] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    // This address is valid only in the tab control's process; the driver does no more than
    // compute it.
    item.pszText = (wchar_t*)((char*)memory.Address() + textOffset);
    item.cchTextMax = capacity;
    if (!memory.Write(&item, sizeof item) || !memory.Write(empty, textSize, textOffset)) return "?";
    LRESULT ok = SendBoundedW(tab, TCM_GETITEMW, index, (LPARAM)memory.Address());
    if (ok == noAnswer || !ok) return "?";
    wchar_t text[capacity] = L"";
    memory.Read(text, textSize, textOffset);
    text[capacity - 1] = 0;
    return Utf8(text);
}

RECT TabItemRect(HWND tab, int index) {
    RECT rect = {};
    ForeignMemory memory(tab, sizeof rect);
    // The message only fills the rectangle; writing it first also shows that the memory is there,
    // and without it nothing is sent.
    LRESULT ok = memory.Write(&rect, sizeof rect)
                     ? SendBounded(tab, TCM_GETITEMRECT, index, (LPARAM)memory.Address())
                     : 0;
    if (ok == noAnswer || !ok || !memory.Read(&rect, sizeof rect)) return RECT{};
    // The control answers in its own client coordinates; mapping two points converts both corners
    // of the rectangle.
    MapWindowPoints(tab, 0, (POINT*)&rect, 2);
    return rect;
}

int CheckState(HWND button) {
    LRESULT state = SendBounded(button, BM_GETCHECK);
    return state == noAnswer ? -1 : (int)state;
}

// GetDlgItem looks only among direct children, so the box must sit on this very dialog and not on
// a page inside it.
bool IsChecked(HWND dialog, int id) {
    return CheckState(GetDlgItem(dialog, id)) == BST_CHECKED;
}

bool IsPushed(HWND button) {
    LRESULT state = SendBounded(button, BM_GETSTATE);
    // BM_GETSTATE mixes check, focus and pushed bits, so the pushed bit is masked out, after
    // ruling out a missing answer that would otherwise be read as bits.
    return state != noAnswer && (state & BST_PUSHED) != 0;
}

} // namespace tvixtest
