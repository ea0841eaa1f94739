// The parameters of the common messages in words.
#include "ParameterText.h"
#include <windowsx.h>

namespace {

std::wstring Format(const wchar_t* format, ...) {
    wchar_t text[256];
    va_list arguments;
    va_start(arguments, format);
    wvsprintfW(text, format, arguments);
    va_end(arguments);
    return text;
}

// A pointer-sized value whole: 16 digits when it does not fit in 32 bits.
std::wstring Address(unsigned long long value) {
    if (value >> 32) return Format(L"0x%08X%08X", (DWORD)(value >> 32), (DWORD)value);
    return Format(L"0x%08X", (DWORD)value);
}

int LowSigned(unsigned long long value) {
    return (short)LOWORD((DWORD)value);
}
int HighSigned(unsigned long long value) {
    return (short)HIWORD((DWORD)value);
}

std::wstring Buttons(unsigned long long keys) {
    static const struct {
        DWORD flag;
        const wchar_t* name;
    } flags[] = {{MK_LBUTTON, L"MK_LBUTTON"},  {MK_RBUTTON, L"MK_RBUTTON"},
                 {MK_SHIFT, L"MK_SHIFT"},      {MK_CONTROL, L"MK_CONTROL"},
                 {MK_MBUTTON, L"MK_MBUTTON"},  {MK_XBUTTON1, L"MK_XBUTTON1"},
                 {MK_XBUTTON2, L"MK_XBUTTON2"}};
    std::wstring text;
    for (const auto& f : flags)
        if (((DWORD)keys & f.flag) != 0) text += (text.empty() ? L"" : L"|") + std::wstring(f.name);
    return text.empty() ? L"0" : text;
}

std::wstring Point(unsigned long long lParam) {
    return Format(L"x=%d y=%d", LowSigned(lParam), HighSigned(lParam));
}

std::wstring KeyData(unsigned long long lParam) {
    DWORD data = (DWORD)lParam;
    std::wstring text = Format(L"repeat=%u scan=0x%02X", data & 0xffff, (data >> 16) & 0xff);
    if (data & (1u << 24)) text += L" extended";
    if (data & (1u << 29)) text += L" alt";
    if (data & (1u << 30)) text += L" was-down";
    if (data & (1u << 31)) text += L" released";
    return text;
}

std::wstring Character(unsigned long long wParam) {
    unsigned int code = (unsigned int)wParam;
    if (code >= 0x20 && code != 0x7f && code <= 0xffff)
        return Format(L"char=0x%04X '%c'", code, (wchar_t)code);
    return Format(L"char=0x%04X", code);
}

const wchar_t* SizeType(unsigned long long wParam) {
    switch (wParam) {
    case SIZE_RESTORED: return L"SIZE_RESTORED";
    case SIZE_MINIMIZED: return L"SIZE_MINIMIZED";
    case SIZE_MAXIMIZED: return L"SIZE_MAXIMIZED";
    case SIZE_MAXSHOW: return L"SIZE_MAXSHOW";
    case SIZE_MAXHIDE: return L"SIZE_MAXHIDE";
    }
    return L"?";
}

const wchar_t* ScrollCode(unsigned int code) {
    static const wchar_t* const names[] = {L"SB_LINEUP",   L"SB_LINEDOWN",      L"SB_PAGEUP",
                                           L"SB_PAGEDOWN", L"SB_THUMBPOSITION", L"SB_THUMBTRACK",
                                           L"SB_TOP",      L"SB_BOTTOM",        L"SB_ENDSCROLL"};
    return code < sizeof names / sizeof names[0] ? names[code] : L"?";
}

const wchar_t* SysCommand(unsigned long long wParam) {
    switch ((DWORD)wParam & 0xfff0) {
    case SC_SIZE: return L"SC_SIZE";
    case SC_MOVE: return L"SC_MOVE";
    case SC_MINIMIZE: return L"SC_MINIMIZE";
    case SC_MAXIMIZE: return L"SC_MAXIMIZE";
    case SC_CLOSE: return L"SC_CLOSE";
    case SC_RESTORE: return L"SC_RESTORE";
    case SC_KEYMENU: return L"SC_KEYMENU";
    case SC_MOUSEMENU: return L"SC_MOUSEMENU";
    case SC_CONTEXTHELP: return L"SC_CONTEXTHELP";
    }
    return L"?";
}

const wchar_t* ShowStatus(unsigned long long lParam) {
    switch (lParam) {
    case 0: return L"ShowWindow";
    case SW_PARENTCLOSING: return L"SW_PARENTCLOSING";
    case SW_OTHERZOOM: return L"SW_OTHERZOOM";
    case SW_PARENTOPENING: return L"SW_PARENTOPENING";
    case SW_OTHERUNZOOM: return L"SW_OTHERUNZOOM";
    }
    return L"?";
}

const wchar_t* Activation(unsigned int state) {
    switch (state) {
    case WA_INACTIVE: return L"WA_INACTIVE";
    case WA_ACTIVE: return L"WA_ACTIVE";
    case WA_CLICKACTIVE: return L"WA_CLICKACTIVE";
    }
    return L"?";
}

} // namespace

std::wstring ParameterText(UINT message, unsigned long long wParam, unsigned long long lParam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        if (message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL)
            return Format(L"delta=%d keys=%s screen ", HighSigned(wParam),
                          Buttons(LOWORD((DWORD)wParam)).c_str()) +
                   Point(lParam);
        std::wstring text = Point(lParam) + L" keys=" + Buttons(LOWORD((DWORD)wParam));
        if (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK)
            text += Format(L" xbutton=%u", HIWORD((DWORD)wParam));
        return text;
    }
    if (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK)
        return Format(L"hit=%d screen ", (int)wParam) + Point(lParam);
    switch (message) {
    case WM_NCHITTEST: return L"screen " + Point(lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return Format(L"vk=0x%02X ", (unsigned int)wParam) + KeyData(lParam);
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
    case WM_UNICHAR: return Character(wParam) + L" " + KeyData(lParam);
    case WM_SIZE:
        return Format(L"%s %ux%u", SizeType(wParam), LOWORD((DWORD)lParam), HIWORD((DWORD)lParam));
    case WM_MOVE: return Point(lParam);
    case WM_SHOWWINDOW:
        return Format(L"%s by %s", wParam ? L"shown" : L"hidden", ShowStatus(lParam));
    case WM_SYSCOMMAND: return SysCommand(wParam);
    case WM_COMMAND:
        return Format(L"code=%u id=%u control=", HIWORD((DWORD)wParam), LOWORD((DWORD)wParam)) +
               Address(lParam);
    case WM_NOTIFY: return Format(L"id=%u header at ", (unsigned int)wParam) + Address(lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return Format(L"%s pos=%u bar=", ScrollCode(LOWORD((DWORD)wParam)), HIWORD((DWORD)wParam)) +
               Address(lParam);
    case WM_ACTIVATE:
        return Format(L"%s%s other=", Activation(LOWORD((DWORD)wParam)),
                      HIWORD((DWORD)wParam) ? L" minimized" : L"") +
               Address(lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return L"other=" + Address(wParam);
    case WM_SETTEXT: return L"text at " + Address(lParam);
    case WM_ENABLE: return wParam ? L"enabled" : L"disabled";
    }
    return std::wstring();
}
