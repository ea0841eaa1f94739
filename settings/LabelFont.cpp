// The Cyrillic form of a dialog's font, made once and kept while controls may use it.
#include "LabelFont.h"
#include "win32/Handles.h"
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

struct CyrillicFont {
    LOGFONTW description; // what the font was made from, its character set Cyrillic
    GdiObject<HFONT> font;
};

// Kept to the end of the program: a control may use one for as long as it lives.
std::vector<CyrillicFont> cyrillicFonts;

bool SameDescription(const LOGFONTW& a, const LOGFONTW& b) {
    // The face name is compared as a string: GetObject leaves what follows it undefined.
    return std::memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 &&
           std::wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

// The same font with the Cyrillic character set, or the font itself when it cannot be made. A
// bitmap font such as "MS Sans Serif" holds one code page's letters: the default character set
// picks the system's own, which on a Western system has no Cyrillic.
HFONT CyrillicFormOf(HFONT font) {
    LOGFONTW description = {};
    if (!font || !GetObjectW(font, sizeof description, &description)) return font;
    if (description.lfCharSet == RUSSIAN_CHARSET) return font;
    description.lfCharSet = RUSSIAN_CHARSET;
    for (const CyrillicFont& made : cyrillicFonts)
        if (SameDescription(made.description, description)) return made.font.get();
    GdiObject<HFONT> made(CreateFontIndirectW(&description));
    if (!made) return font;
    cyrillicFonts.push_back({description, std::move(made)});
    return cyrillicFonts.back().font.get();
}

bool IsCyrillicForm(HFONT font) {
    for (const CyrillicFont& made : cyrillicFonts)
        if (made.font.get() == font) return true;
    return false;
}

} // namespace

void UseLabelFont(HWND dialog, DWORD language) {
    HFONT own = (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0);
    HFONT wanted = language == 1 ? CyrillicFormOf(own) : own;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        HFONT now = (HFONT)SendMessageW(child, WM_GETFONT, 0, 0);
        if (now != wanted && (now == own || IsCyrillicForm(now)))
            SendMessageW(child, WM_SETFONT, (WPARAM)wanted, TRUE);
    }
}
