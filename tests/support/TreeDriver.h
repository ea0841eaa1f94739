// Tvix's Windows window driven from outside: opened with its button, its lines read through the
// tree view's messages (their records placed in Tvix's process), the find box used with Enter.
#pragma once

#include "TvixDriver.h"
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>

namespace tvixtest {

// Opens the Windows window with the main dialog's button; its dialog, or 0.
HWND OpenTreeWindow(const Tvix& tvix);
// The Windows window of the Tvix, when it is open.
HWND TreeWindowOf(const Tvix& tvix);

struct TreeLine {
    HTREEITEM item;
    HWND window; // what the line stands for (HWND_MESSAGE for the message-only node)
    std::wstring text;
    UINT state;
    int depth;
};

// Every line of the view that is in it now (below closed nodes too), in the order shown.
std::vector<TreeLine> TreeLines(HWND view);
// The lines of one level: the top level for a null parent item.
std::vector<TreeLine> LevelLines(HWND view, HTREEITEM parent);
// The line of the window, or an empty line (item 0).
TreeLine LineOf(HWND view, HWND window);
// The window of the selected line, or 0.
HWND SelectedTreeWindow(HWND view);
// The first line that is a window of the process with the text in its line, or 0.
HWND TreeWindowWithText(HWND view, const std::wstring& part);

// Where the line's text is on the screen now (empty when the view has no such line in sight).
RECT LineScreenRect(HWND view, HTREEITEM item);
// The colours the line's text is drawn in on the screen now (the view must be in sight).
std::vector<COLORREF> LineColours(HWND view, HTREEITEM item);

// Gives the tree the keyboard as a user does: Tab from the find box to the check box, then to
// the tree; true when it has it.
bool FocusTreeView(HWND treeWindow);

// Types the text into the find box (set whole, as a paste would) and presses Enter there; false
// when the box never took the focus (Enter is then not pressed).
bool FindInTree(HWND treeWindow, const std::string& text);

} // namespace tvixtest
