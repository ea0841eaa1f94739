// The names the log gives messages, from tables generated out of the toolchain's Windows headers.
#include "MessageNames.h"
#include <cstring>
#include <map>

namespace {

struct MessageName {
    unsigned int value;
    const char* name;
};

#include "MessageNameTables.inc"

struct Table {
    const MessageName* rows;
    size_t count;
};

template <size_t N> Table Of(const MessageName (&rows)[N]) {
    return Table{rows, N};
}

const char* Find(const Table& table, UINT message) {
    for (size_t i = 0; i < table.count; ++i)
        if (table.rows[i].value == message) return table.rows[i].name;
    return nullptr;
}

Table TableOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button: return Of(buttonMessageNames);
    case ControlKind::Edit: return Of(editMessageNames);
    case ControlKind::ListBox: return Of(listBoxMessageNames);
    case ControlKind::ComboBox: return Of(comboBoxMessageNames);
    case ControlKind::ScrollBar: return Of(scrollBarMessageNames);
    case ControlKind::Tab: return Of(tabMessageNames);
    case ControlKind::ListView: return Of(listViewMessageNames);
    case ControlKind::TreeView: return Of(treeViewMessageNames);
    case ControlKind::None: break;
    }
    return Table{nullptr, 0};
}

bool IsCommonControl(ControlKind kind) {
    return kind == ControlKind::Tab || kind == ControlKind::ListView ||
           kind == ControlKind::TreeView;
}

std::wstring Widen(const char* ascii) {
    return std::wstring(ascii, ascii + std::strlen(ascii));
}

std::wstring Offset(const wchar_t* base, UINT offset) {
    wchar_t text[32];
    wsprintfW(text, L"%s+%u", base, offset);
    return text;
}

// Registered names are the same for every program on the desktop: asked once each.
std::wstring RegisteredName(UINT message) {
    static std::map<UINT, std::wstring> names;
    auto found = names.find(message);
    if (found != names.end()) return found->second;
    wchar_t name[256];
    int length = GetClipboardFormatNameW(message, name, 256);
    std::wstring text = length > 0 ? std::wstring(name, length) : std::wstring();
    names[message] = text;
    return text;
}

} // namespace

ControlKind ControlKindOfClass(const wchar_t* className) {
    static const struct {
        const wchar_t* name;
        ControlKind kind;
    } classes[] = {
        {L"Button", ControlKind::Button},          {L"Edit", ControlKind::Edit},
        {L"ListBox", ControlKind::ListBox},        {L"ComboLBox", ControlKind::ListBox},
        {L"ComboBox", ControlKind::ComboBox},      {L"ScrollBar", ControlKind::ScrollBar},
        {L"SysTabControl32", ControlKind::Tab},    {L"SysListView32", ControlKind::ListView},
        {L"SysTreeView32", ControlKind::TreeView},
    };
    for (const auto& c : classes)
        if (lstrcmpiW(c.name, className) == 0) return c.kind;
    return ControlKind::None;
}

std::wstring MessageName(UINT message, ControlKind kind) {
    if (const char* own = Find(TableOf(kind), message)) return Widen(own);
    if (IsCommonControl(kind))
        if (const char* common = Find(Of(commonControlMessageNames), message)) return Widen(common);
    if (message < WM_USER)
        if (const char* standard = Find(Of(standardMessageNames), message)) return Widen(standard);
    if (message >= 0xC000 && message <= 0xFFFF) {
        std::wstring registered = RegisteredName(message);
        if (!registered.empty()) return registered;
    }
    if (message >= WM_USER && message < WM_APP) return Offset(L"WM_USER", message - WM_USER);
    if (message >= WM_APP && message < 0xC000) return Offset(L"WM_APP", message - WM_APP);
    wchar_t text[16];
    wsprintfW(text, L"0x%04X", message);
    return text;
}
