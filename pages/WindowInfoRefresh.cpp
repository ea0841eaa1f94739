// Reads every field of the four pages from the target, in a fixed order, and shows it, or why it
// cannot be had.
#include "InfoPages.h"
#include "PageContext.h"
#include "ProcessPage.h"
#include "ShownFields.h"
#include "SubclassQuery.h"
#include "TargetWords.h"
#include "res/resource.h"
#include "win32/AnswerWatch.h"
#include "win32/BoundedCalls.h"
#include "win32/DpiAwareness.h"
#include "win32/Handles.h"
#include <cstring>
#include <cwchar>
#include <initializer_list>

namespace {

char numberFormat[8];
// The same, for formatting into the pages' Unicode fields without a conversion per number.
wchar_t wideNumberFormat[8];
// The target of the last refresh when its thread did not answer it: it is refreshed again once.
HWND shortOfAnswers;

// A pointer-sized word of the target: as every number for a 32-bit window, whole for a 64-bit one.
void ShowWord(HWND page, int field, const TargetWords& words, unsigned long long value) {
    if (words.reason != Reason::None) {
        ShowReason(page, field, words.reason);
    } else if (!words.wide) {
        ShowNumber(page, field, (DWORD)value);
    } else {
        wchar_t text[24];
        FormatWideNumber(text, value, numberFormat);
        ShowText(page, field, text);
    }
}

// False when the target did not answer in time; it then shows why.
bool ShowTargetText(HWND page, HWND target) {
    const int capacity = 128;
    wchar_t text[capacity] = L"";
    if (!IsWindow(target)) {
        ShowReason(page, IDC_WINDOW_TEXT, Reason::WindowGone);
        return false;
    }
    // A thread that has just failed to answer is not waited on again until it answers.
    bool answered =
        !AwaitingAnswer(target) && SendToTarget(target, WM_GETTEXT, capacity, (LPARAM)text);
    if (!answered) {
        NoteNoAnswer(target);
        // It may have ended while it was asked.
        ShowReason(page, IDC_WINDOW_TEXT, IsWindow(target) ? Reason::NoAnswer : Reason::WindowGone);
        return false;
    }
    EndAtWholeCharacter(text, capacity);
    ShowText(page, IDC_WINDOW_TEXT, text);
    return answered;
}

void ShowColourUnderCursor(HWND page, HWND target) {
    if (!IsWindow(target)) {
        ShowReason(page, IDC_COLOR, Reason::WindowGone);
        return;
    }
    // The cursor and the window's place in the pixels of the window's own device context.
    ThreadDpiAwareness dpi = TakeWindowDpiAwareness(target);
    RECT window = {0, 0, 0, 0};
    GetWindowRect(target, &window);
    WindowDc dc = TakeWindowDc(target);
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    COLORREF colour = GetPixel(dc.get(), cursor.x - window.left, cursor.y - window.top);
    wchar_t text[128];
    wsprintfW(text, L"R: %d; G: %d; B: %d;", GetRValue(colour), GetGValue(colour),
              GetBValue(colour));
    ShowText(page, IDC_COLOR, text);
}

// Every field of the Interface page says the window is gone; nothing is written back.
void ShowInterfaceGone(HWND page) {
    for (int field :
         {IDC_WIDTH, IDC_HEIGHT, IDC_POS_X, IDC_POS_Y, IDC_CLIENT_WIDTH, IDC_CLIENT_HEIGHT,
          IDC_STYLE_WORD, IDC_STYLE_LIST, IDC_EXSTYLE_WORD, IDC_EXSTYLE_LIST})
        ShowReason(page, field, Reason::WindowGone);
}

// The size and position fields write into the target whenever the refresh sets them, so each
// is written back once, on purpose, right after it is shown: the target receives the same calls
// whether or not the text changed, and whatever the edits' styles.
void RefreshInterfacePage(HWND page, const WINDOWINFO& info) {
    const RECT& w = info.rcWindow;
    const RECT& c = info.rcClient;
    ShowDecimal(page, IDC_WIDTH, (DWORD)(w.right - w.left), false);
    WriteSizeBack(page, IDC_WIDTH);
    ShowDecimal(page, IDC_HEIGHT, (DWORD)(w.bottom - w.top), false);
    WriteSizeBack(page, IDC_HEIGHT);
    ShowDecimal(page, IDC_POS_X, (DWORD)w.left, true);
    WritePositionBack(page, IDC_POS_X);
    ShowDecimal(page, IDC_POS_Y, (DWORD)w.top, true);
    WritePositionBack(page, IDC_POS_Y);
    ShowDecimal(page, IDC_CLIENT_WIDTH, (DWORD)(c.right - c.left), false);
    ShowDecimal(page, IDC_CLIENT_HEIGHT, (DWORD)(c.bottom - c.top), false);
    ShowNumber(page, IDC_STYLE_WORD, info.dwStyle);
    ShowStyleWord(page, IDC_STYLE_LIST, info.dwStyle);
    ShowNumber(page, IDC_EXSTYLE_WORD, info.dwExStyle);
    ShowStyleWord(page, IDC_EXSTYLE_LIST, info.dwExStyle);
}

void RefreshInsidePage(HWND page, HWND target, const TargetWords& words, bool targetAnswers) {
    ShowNumber(page, IDC_HANDLE, (DWORD)(DWORD_PTR)target);
    ShowWord(page, IDC_WNDPROC, words, words.windowProcedure);
    DWORD process = 0;
    DWORD thread = GetWindowThreadProcessId(target, &process);
    if (thread) {
        ShowNumber(page, IDC_THREAD_ID, thread);
        ShowNumber(page, IDC_PROCESS_ID, process);
        ShowDecimal(page, IDC_EXTRA_SIZE, GetClassLongA(target, GCL_CBWNDEXTRA), false);
    } else {
        for (int field : {IDC_THREAD_ID, IDC_PROCESS_ID, IDC_EXTRA_SIZE})
            ShowReason(page, field, Reason::WindowGone);
    }
    ShowWord(page, IDC_USERDATA, words, words.userData);
    ShowWord(page, IDC_EXTRA_WORD, words, words.extraWord);
    ShowColourUnderCursor(page, target);
    ShowCheck(page, IDC_SUBCLASSED, QuerySubclassed(target, targetAnswers));
}

void RefreshClassPage(HWND page, HWND target, const TargetWords& words) {
    const int capacity = 128;
    wchar_t name[capacity] = L"";
    if (!GetClassNameW(target, name, capacity)) {
        for (int field : {IDC_CLASS_NAME, IDC_CLASS_EXTRA_WORD, IDC_CLASS_EXTRA_SIZE,
                          IDC_CLASS_STYLE_WORD, IDC_CLASS_STYLE_LIST})
            ShowReason(page, field, Reason::WindowGone);
        return;
    }
    EndAtWholeCharacter(name, capacity);
    ShowText(page, IDC_CLASS_NAME, name);
    ShowWord(page, IDC_CLASS_EXTRA_WORD, words, words.classWord);
    ShowDecimal(page, IDC_CLASS_EXTRA_SIZE, GetClassLongA(target, GCL_CBCLSEXTRA), false);
    DWORD classStyle = GetClassLongA(target, GCL_STYLE);
    ShowNumber(page, IDC_CLASS_STYLE_WORD, classStyle);
    ShowStyleWord(page, IDC_CLASS_STYLE_LIST, classStyle);
}

} // namespace

void ShowNumber(HWND page, int field, DWORD value) {
    wchar_t text[128];
    wsprintfW(text, wideNumberFormat, value);
    ShowText(page, field, text);
}

void ShowDecimal(HWND page, int field, DWORD value, bool isSigned) {
    wchar_t text[16];
    wsprintfW(text, isSigned ? L"%d" : L"%u", value);
    ShowText(page, field, text);
}

const char* NumberFormat() {
    return numberFormat;
}

void SetNumberFormat(const char* format) {
    std::memset(numberFormat, 0, sizeof numberFormat);
    lstrcpynA(numberFormat, format, sizeof numberFormat);
    // The formats are ASCII: each byte is its character.
    for (int i = 0; i < (int)sizeof numberFormat; ++i)
        wideNumberFormat[i] = (unsigned char)numberFormat[i];
}

void EndAtWholeCharacter(wchar_t* text, int capacity) {
    text[capacity - 1] = 0;
    int length = lstrlenW(text);
    if (length == capacity - 1 && IS_HIGH_SURROGATE(text[length - 1])) text[length - 1] = 0;
}

void RefreshWindowInfo() {
    const InfoPageHandles& pages = InfoPages();
    HWND target = Tracked().target;
    bool targetAnswers = ShowTargetText(pages.interfacePage, target);
    WINDOWINFO info = {};
    info.cbSize = sizeof info;
    if (GetWindowInfo(target, &info))
        RefreshInterfacePage(pages.interfacePage, info);
    else
        ShowInterfaceGone(pages.interfacePage);
    TargetWords words = ReadTargetWords(target);
    RefreshInsidePage(pages.insidePage, target, words, targetAnswers);
    RefreshClassPage(pages.classPage, target, words);
    RefreshProcessPage(pages.processPage, target);
    BringPagesUpToDateIfLate();
    shortOfAnswers = AwaitingAnswer(target) ? target : 0;
}

void RefreshAfterAnswer(DWORD thread) {
    HWND target = Tracked().target;
    if (!shortOfAnswers || shortOfAnswers != target) return;
    if (GetWindowThreadProcessId(target, 0) == thread) RefreshWindowInfo();
}
