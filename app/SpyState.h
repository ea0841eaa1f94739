// The program's one process-wide state record, read and written directly by every subsystem.
#pragma once

#include <windows.h>

struct SpyState {
    LONG spying; // 1 spying, 0 frozen
    HINSTANCE hInstance;
    HWND hMainDlg;

    HWND hTab;
    int currentTab; // 0 Interface, 1 Inside, 2 Class
    HWND hCurrentPage;
    HWND hPageInterface;
    HWND hPageInside;
    HWND hPageClass;

    HWND hTarget;
    HWND hFramed;

    UINT getWndProcMsg;
    LONG probeResult; // 1 subclassed, 0 not, -1 undetermined

    char numberFormat[8]; // "%ld" or "0x%lx"

    // The eight stored settings, 32 bits each.
    DWORD language;
    DWORD hotKey;
    DWORD showFrame;
    DWORD noSpyOnSelf;
    DWORD digitOut;
    DWORD saveSpyState;
    DWORD controlWindow;
    DWORD panelShown;

    HWND hPanelButton;
    HWND hTopmostButton;
    HWND hEnableButton;
    HWND hVisibleButton;
    LONG topmostLatched;
    LONG enableLatched;
    LONG visibleLatched;
    WNDPROC buttonProc;

    HWND hApplyButton;

    char errorCaption[128];
    char writeErrorText[128];
    char readErrorText[128];
};

extern SpyState spyState;

// The record as the program is loaded: built-in settings, everything else zero.
SpyState BuiltInSpyState();

constexpr int frameWidth = 5;
constexpr COLORREF frameColor = RGB(0, 0, 0);
// Not converted from dialog units: the panel strip is always this many pixels.
constexpr int panelHeight = 62;
