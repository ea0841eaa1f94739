// The Messages window's texts in English and Russian (language 1 is Russian, any other English).
#pragma once

#include <windows.h>
#include "MessageLog.h"
#include <string>

struct MessagesLabel {
    int id; // 0 for the caption's first word
    const wchar_t* english;
    const wchar_t* russian;
};
extern const MessagesLabel messagesLabels[];
extern const int messagesLabelCount;

const wchar_t* MessagesText(DWORD language, const wchar_t* english, const wchar_t* russian);

// The column headers, in the order of LogColumn.
const wchar_t* ColumnTitle(DWORD language, int column);
const wchar_t* ScopeName(DWORD language, int scope);
const wchar_t* PauseText(DWORD language, bool paused);
const wchar_t* KindText(DWORD language, int lineKind);
// "N messages lost".
std::wstring LostText(DWORD language, unsigned long long count);
// "N not shown (paused)".
std::wstring PausedText(DWORD language, unsigned long long count);
// Why a log could not be opened, or why it ended.
const wchar_t* OpeningText(DWORD language, LogOpening opening);
const wchar_t* EndText(DWORD language, unsigned int endReason);
