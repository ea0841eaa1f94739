// The Windows window's texts in English and Russian (Russian in code page 1251, as the other
// tables keep it).
#pragma once

#include <windows.h>

enum class TreeText {
    Caption,
    FindLabel,
    HideHidden,
    MessageOnly,
    NotResponding,
    NoMatch,       // followed by the text looked for
    NoSuchWindow,  // the move's window does not exist
    NoOwner,
    MenuParent,
    MenuFirstChild,
    MenuOwner,
};

const char* TreeTextFor(DWORD language, TreeText text);
