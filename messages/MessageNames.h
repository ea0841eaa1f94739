// The names the log gives messages: the standard ones, the common controls' by the class of the
// window they went to, registered ones by their registered name, WM_USER+n and WM_APP+n.
#pragma once

#include <windows.h>
#include <string>

// The kinds of control whose own messages have names of their own.
enum class ControlKind : unsigned char {
    None,
    Button,
    Edit,
    ListBox,
    ComboBox,
    ScrollBar,
    Tab,
    ListView,
    TreeView
};

// The kind a window class names ("Button", "SysListView32", ...); None for any other.
ControlKind ControlKindOfClass(const wchar_t* className);
// The message's name for a window of that kind.
std::wstring MessageName(UINT message, ControlKind kind);
