// State of the hook library: the record shared by every process that maps it, and per-process data.
#pragma once

#include <windows.h>

struct HookShared {
    HHOOK hMouseHook;
    HWND hNotifyWnd;
    UINT getWndProcMsg;
    HHOOK hCallWndRetHook;
};

// In a section marked shared: one record for every process on the desktop.
extern HookShared hookShared;
// This process's module handle of the library.
extern HMODULE hModule;

LRESULT CALLBACK CallWndRetProc(int code, WPARAM wParam, LPARAM lParam);
