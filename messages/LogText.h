// A log line in words, column by column, and as the tab-separated text that is copied and saved.
#pragma once

#include <windows.h>
#include "LogLines.h"
#include <string>

enum LogColumn {
    ColumnTime,
    ColumnWindow,
    ColumnKind,
    ColumnMessage,
    ColumnWParam,
    ColumnLParam,
    ColumnResult,
    ColumnParameters,
    logColumnCount
};

// wide: the log is of a 64-bit thread, whose words are shown in 16 digits.
std::wstring ColumnText(const LogLine& line, int column, bool wide, DWORD language);
// The header line and a line, tab-separated, without a line end.
std::wstring HeaderText(DWORD language);
std::wstring LineText(const LogLine& line, bool wide, DWORD language);
