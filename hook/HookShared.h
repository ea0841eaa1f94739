// State of the hook library: the record shared by every process that maps it, and per-process data.
#pragma once

#include <windows.h>

struct HookShared {
    HHOOK hMouseHook;
    HWND hNotifyWnd;
    // No longer read: any process that maps the library can write this record, so each process
    // registers the probe's messages for itself (probeMessage, answerMessage below). Kept, always
    // 0, so that the record keeps its layout.
    UINT getWndProcMsg;
    // The responder is no longer one global hook: the program sets it on each thread it probes
    // and owns those handles. Kept, always 0, so that the record keeps its layout.
    HHOOK hCallWndRetHook;
};

// In a section marked shared: one record for every process on the desktop.
extern HookShared hookShared;
// This process's module handle of the library.
extern HMODULE hModule;
// The probe's message and its answer, as this process registered them (0 when that failed).
extern UINT probeMessage;
extern UINT answerMessage;

// The probe's responder, exported so that the program can set it on the threads it probes.
extern "C" LRESULT CALLBACK CallWndRetProc(int code, WPARAM wParam, LPARAM lParam);
// The mouse hooks: the global WH_MOUSE one, and the WH_MOUSE_LL one used on 64-bit Windows.
extern "C" LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam);
extern "C" LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM wParam, LPARAM lParam);
