// Reading the windows and controls of another process, each through a bounded send: window texts,
// list box, combo box and tab items, and the states of buttons. Texts are read in their wide form,
// whatever the system's code page, and given in UTF-8.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace tvixtest {

// The window's text; empty when it does not answer in time.
std::string WindowText(HWND window);
std::vector<std::wstring> ListItems(HWND list);
std::vector<int> SelectedItems(HWND list);
// The entries of a combo box; an entry that does not come back in time reads "?".
std::vector<std::string> ComboItems(HWND combo);
// The text of a tab item; "?" when it cannot be read.
std::string TabItemText(HWND tab, int index);
// A tab item's rectangle on the screen; empty when it cannot be read.
RECT TabItemRect(HWND tab, int index);

// The state of a check box or radio button: BST_CHECKED, BST_UNCHECKED or BST_INDETERMINATE; -1
// when it does not answer.
int CheckState(HWND button);
bool IsChecked(HWND dialog, int id);
// True when the button answers that it is pushed in.
bool IsPushed(HWND button);

} // namespace tvixtest
