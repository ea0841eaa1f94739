// Reading the pages' fields back as the user sees them.
#include "FieldValues.h"
#include "ReportTexts.h"
#include <vector>

namespace {

enum class FieldKind { None, Edit, List, Check };

FieldKind KindOf(HWND window) {
    wchar_t name[32] = L"";
    if (!window || !GetClassNameW(window, name, 32)) return FieldKind::None;
    if (lstrcmpiW(name, L"Edit") == 0) return FieldKind::Edit;
    if (lstrcmpiW(name, L"ListBox") == 0) return FieldKind::List;
    if (lstrcmpiW(name, L"Button") != 0) return FieldKind::None;
    LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
    bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                 type == BS_AUTO3STATE;
    return check ? FieldKind::Check : FieldKind::None;
}

std::wstring WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    if (length <= 0) return L"";
    std::wstring text(length + 1, L'\0');
    text.resize(GetWindowTextW(window, &text[0], length + 1));
    return text;
}

std::wstring CheckWords(HWND box, DWORD language) {
    switch (SendMessageW(box, BM_GETCHECK, 0, 0)) {
    case BST_CHECKED: return Word(ReportWord::Yes, language);
    case BST_INDETERMINATE: return Word(ReportWord::Undetermined, language);
    default: return Word(ReportWord::No, language);
    }
}

std::wstring ItemText(HWND list, int item) {
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, item, 0);
    if (length == LB_ERR || length <= 0) return L"";
    std::wstring text(length + 1, L'\0');
    LRESULT got = SendMessageW(list, LB_GETTEXT, item, (LPARAM)&text[0]);
    text.resize(got == LB_ERR ? 0 : got);
    return text;
}

} // namespace

bool IsValueField(HWND window) {
    return KindOf(window) != FieldKind::None;
}

bool IsEditField(HWND window) {
    return KindOf(window) == FieldKind::Edit;
}

std::wstring SelectedNames(HWND list) {
    LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
    if (count == LB_ERR || count <= 0) return L"";
    std::vector<int> items(count);
    LRESULT got = SendMessageW(list, LB_GETSELITEMS, count, (LPARAM)items.data());
    std::wstring names;
    for (LRESULT i = 0; i < got && got != LB_ERR; ++i) {
        if (!names.empty()) names += L" | ";
        names += ItemText(list, items[i]);
    }
    return names;
}

std::wstring FieldValue(HWND field, DWORD language) {
    switch (KindOf(field)) {
    case FieldKind::Edit: return WindowText(field);
    case FieldKind::List: return SelectedNames(field);
    case FieldKind::Check: return CheckWords(field, language);
    default: return L"";
    }
}

std::wstring ValueToCopy(HWND field, DWORD language) {
    std::wstring value = FieldValue(field, language);
    // No flag selected: what C writes for no flags.
    if (KindOf(field) == FieldKind::List && value.empty()) return L"0";
    if (KindOf(field) != FieldKind::Edit) return value;
    DWORD start = 0, end = 0;
    SendMessageW(field, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    if (start < end && end <= value.size()) return value.substr(start, end - start);
    return value;
}
