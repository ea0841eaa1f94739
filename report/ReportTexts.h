// The words of copying in English and Russian: the report's labels, the menus and the boxes.
#pragma once

#include <windows.h>

enum class ReportWord {
    // Labels of the report's lines.
    Text,
    WindowRectangle,
    ClientSize,
    Style,
    ExtendedStyle,
    Handle,
    WindowProcedure,
    ThreadId,
    ProcessId,
    UserData,
    ExtraWindowMemory,
    WindowExtraSize,
    ColorUnderCursor,
    Subclassed,
    Class,
    ExtraClassMemory,
    ClassExtraSize,
    ClassStyle,
    Identify,
    TopLevelTitle,
    TopLevelClass,
    ClassAndInstance,
    ControlId,
    ClassPath,
    Program,
    // Values.
    Yes,
    No,
    Undetermined,
    NoWindow,
    NoControlId,
    // The context menu and the system menu.
    Copy,
    Paste,
    SelectAll,
    CopyAll,
    // The boxes.
    BoxCaption,
    ClipboardBusy,
    ClipboardFailed,
};

// Russian when language is 1, English for any other value.
const wchar_t* Word(ReportWord word, DWORD language);
