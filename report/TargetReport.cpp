// The report of the target, from the pages' fields and the window tree.
#include "TargetReport.h"
#include "FieldValues.h"
#include "ReportTexts.h"
#include "WindowIdentity.h"
#include "res/resource.h"
#include <commctrl.h>
#include <cwchar>

namespace {

// How a line is made from its fields.
enum class Shape {
    Field,     // one field as it shows
    Rectangle, // X, Y, width, height: "(left, top)-(right, bottom), width x height"
    Size,      // width, height: "width x height"
    StyleWord, // the word, then its list's selected names: "0x50000000 (WS_CHILD | WS_VISIBLE)"
};

struct Line {
    int tab; // the page, by its tab
    ReportWord label;
    Shape shape;
    int fields[4];
};

const Line lines[] = {
    {0, ReportWord::Text, Shape::Field, {IDC_WINDOW_TEXT}},
    {0, ReportWord::WindowRectangle, Shape::Rectangle, {IDC_POS_X, IDC_POS_Y, IDC_WIDTH, IDC_HEIGHT}},
    {0, ReportWord::ClientSize, Shape::Size, {IDC_CLIENT_WIDTH, IDC_CLIENT_HEIGHT}},
    {0, ReportWord::Style, Shape::StyleWord, {IDC_STYLE_WORD, IDC_STYLE_LIST}},
    {0, ReportWord::ExtendedStyle, Shape::StyleWord, {IDC_EXSTYLE_WORD, IDC_EXSTYLE_LIST}},
    {1, ReportWord::Handle, Shape::Field, {IDC_HANDLE}},
    {1, ReportWord::WindowProcedure, Shape::Field, {IDC_WNDPROC}},
    {1, ReportWord::ThreadId, Shape::Field, {IDC_THREAD_ID}},
    {1, ReportWord::ProcessId, Shape::Field, {IDC_PROCESS_ID}},
    {1, ReportWord::UserData, Shape::Field, {IDC_USERDATA}},
    {1, ReportWord::ExtraWindowMemory, Shape::Field, {IDC_EXTRA_WORD}},
    {1, ReportWord::WindowExtraSize, Shape::Field, {IDC_EXTRA_SIZE}},
    {1, ReportWord::ColorUnderCursor, Shape::Field, {IDC_COLOR}},
    {1, ReportWord::Subclassed, Shape::Field, {IDC_SUBCLASSED}},
    {2, ReportWord::Class, Shape::Field, {IDC_CLASS_NAME}},
    {2, ReportWord::ExtraClassMemory, Shape::Field, {IDC_CLASS_EXTRA_WORD}},
    {2, ReportWord::ClassExtraSize, Shape::Field, {IDC_CLASS_EXTRA_SIZE}},
    {2, ReportWord::ClassStyle, Shape::StyleWord, {IDC_CLASS_STYLE_WORD, IDC_CLASS_STYLE_LIST}},
};

const wchar_t lineEnd[] = L"\r\n";

HWND PageOf(const ReportPages& pages, int tab) {
    switch (tab) {
    case 0: return pages.interfacePage;
    case 1: return pages.insidePage;
    default: return pages.classPage;
    }
}

// The tab's label as it reads, without the ampersand of a mnemonic.
std::wstring TabName(HWND tab, int index) {
    wchar_t text[128] = L"";
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(tab, TCM_GETITEMW, index, (LPARAM)&item);
    std::wstring name;
    for (const wchar_t* c = item.pszText ? item.pszText : L""; *c; ++c)
        if (*c != L'&') name += *c;
    return name;
}

long Number(const std::wstring& text) {
    return std::wcstol(text.c_str(), 0, 10);
}

std::wstring Value(const Line& line, HWND page, DWORD language) {
    auto field = [&](int i) { return FieldValue(GetDlgItem(page, line.fields[i]), language); };
    switch (line.shape) {
    case Shape::Rectangle: {
        long x = Number(field(0)), y = Number(field(1));
        long width = Number(field(2)), height = Number(field(3));
        wchar_t text[96];
        wsprintfW(text, L"(%ld, %ld)-(%ld, %ld), %ld x %ld", x, y, x + width, y + height, width,
                  height);
        return text;
    }
    case Shape::Size: return field(0) + L" x " + field(1);
    case Shape::StyleWord: {
        std::wstring names = field(1);
        return names.empty() ? field(0) : field(0) + L" (" + names + L")";
    }
    default: return field(0);
    }
}

void AddLine(std::wstring& report, ReportWord label, const std::wstring& value, DWORD language) {
    report += Word(label, language);
    report += L": ";
    report += value;
    report += lineEnd;
}

void AddIdentity(std::wstring& report, HWND target, DWORD language) {
    report += Word(ReportWord::Identify, language);
    report += lineEnd;
    if (!IsWindow(target)) {
        for (ReportWord label : {ReportWord::TopLevelTitle, ReportWord::TopLevelClass,
                                 ReportWord::ClassAndInstance, ReportWord::ControlId,
                                 ReportWord::ClassPath})
            AddLine(report, label, Word(ReportWord::NoWindow, language), language);
        return;
    }
    HWND top = TopLevelOf(target);
    AddLine(report, ReportWord::TopLevelTitle, StoredWindowText(top), language);
    AddLine(report, ReportWord::TopLevelClass, ClassNameOf(top), language);
    AddLine(report, ReportWord::ClassAndInstance,
            ClassNameOf(target) + std::to_wstring(ClassInstance(target)), language);
    bool child = (GetWindowLongW(target, GWL_STYLE) & WS_CHILD) != 0;
    // Scripts name controls by their decimal identifier.
    AddLine(report, ReportWord::ControlId,
            child ? std::to_wstring(GetDlgCtrlID(target)) : Word(ReportWord::NoControlId, language),
            language);
    AddLine(report, ReportWord::ClassPath, ClassPath(target), language);
}

} // namespace

std::wstring TargetReport(const ReportPages& pages, HWND target, DWORD language) {
    std::wstring report;
    int tab = -1;
    for (const Line& line : lines) {
        if (line.tab != tab) {
            if (tab != -1) report += lineEnd;
            tab = line.tab;
            report += TabName(pages.tab, tab);
            report += lineEnd;
        }
        AddLine(report, line.label, Value(line, PageOf(pages, tab), language), language);
    }
    report += lineEnd;
    AddIdentity(report, target, language);
    return report;
}
