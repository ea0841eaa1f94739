// A log line in words, column by column, and as tab-separated text.
#include "LogText.h"
#include "MessagesTexts.h"
#include "ParameterText.h"

namespace {

std::wstring Hex(unsigned long long value, bool wide) {
    wchar_t text[24];
    if (wide)
        wsprintfW(text, L"0x%08X%08X", (DWORD)(value >> 32), (DWORD)value);
    else
        wsprintfW(text, L"0x%08X", (DWORD)value);
    return text;
}

} // namespace

std::wstring ColumnText(const LogLine& line, int column, bool wide, DWORD language) {
    bool lost = line.kind == LineKind::Lost;
    switch (column) {
    case ColumnTime: return std::to_wstring(line.micros);
    case ColumnWindow: return lost ? L"" : Hex(line.window, false);
    case ColumnKind: return KindText(language, (int)line.kind);
    case ColumnMessage: return lost ? L"" : MessageName(line.message, line.control);
    case ColumnWParam: return lost ? L"" : Hex(line.wParam, wide);
    case ColumnLParam: return lost ? L"" : Hex(line.lParam, wide);
    case ColumnResult: return line.kind == LineKind::Sent ? Hex(line.result, wide) : L"";
    case ColumnParameters:
        return lost ? LostText(language, line.wParam)
                    : ParameterText(line.message, line.wParam, line.lParam);
    }
    return L"";
}

std::wstring HeaderText(DWORD language) {
    std::wstring text;
    for (int column = 0; column < logColumnCount; ++column)
        text += (column ? L"\t" : L"") + std::wstring(ColumnTitle(language, column));
    return text;
}

std::wstring LineText(const LogLine& line, bool wide, DWORD language) {
    std::wstring text;
    for (int column = 0; column < logColumnCount; ++column)
        text += (column ? L"\t" : L"") + ColumnText(line, column, wide, language);
    return text;
}
