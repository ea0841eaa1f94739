// The interface texts in English and Russian (Russian in code page 1251), and the relabelling.
#pragma once

#include <windows.h>
#include <string>

// A text of the tables as the Unicode windows take it. The tables keep their stored form, English
// in ASCII and Russian in code page 1251, which reads the same on every system once converted.
std::wstring WideText(const char* stored);

// Every choice of text asks whether language is 1 (Russian); any other value is English.
const char* HookButtonText(DWORD language, LONG spying);
const char* AboutText(DWORD language);
const char* AboutCaption(DWORD language);
const char* ErrorCaptionText(DWORD language);
const char* WriteErrorText(DWORD language);
const char* ReadErrorText(DWORD language);

// The language combo box's entries, the same in both interface languages.
extern const char* const languageNames[2];

// The windows the main table labels.
struct MainLabelWindows {
    HWND mainDlg;
    HWND tab;
    HWND interfacePage;
    HWND insidePage;
    HWND classPage;
    HWND processPage;
};
// Relabels the main dialog, its tab items and its four pages, the Hook button after the spying
// state, and draws them in a font that has the language's letters; then repaints and picks the
// error texts.
void ApplyLanguageMain(const MainLabelWindows& windows, DWORD language, LONG spying);
// Relabels the Options dialog: its caption, then its controls, drawn in a font that has the
// language's letters.
void ApplyLanguageOptions(HWND dialog, DWORD language);

// One label of the main dialog's table, for the tests that read them back.
enum class LabelOwner { TabItem, InterfacePage, InsidePage, ClassPage, MainDialog, ProcessPage };
struct LabelText {
    LabelOwner owner;
    int id; // the tab item's index, or the control
    const char* english;
    const char* russian; // both null for the Hook button, which follows the spying state
};
extern const LabelText mainLabels[];
extern const int mainLabelCount;

struct OptionsLabelText {
    int id; // 0 for the dialog's caption
    const char* english;
    const char* russian;
};
extern const OptionsLabelText optionsLabels[];
extern const int optionsLabelCount;
