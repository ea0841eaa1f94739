// Shows the About box with the program's icon, in the interface language.
#include "AboutBox.h"
#include "res/resource.h"
#include "settings/LanguageTables.h"

void ShowAboutBox(HWND owner, HINSTANCE instance, DWORD language) {
    std::wstring text = WideText(AboutText(language));
    std::wstring caption = WideText(AboutCaption(language));
    MSGBOXPARAMSW params = {};
    params.cbSize = sizeof params;
    params.hwndOwner = owner;
    params.hInstance = instance;
    params.lpszText = text.c_str();
    params.lpszCaption = caption.c_str();
    params.dwStyle = MB_USERICON;
    params.lpszIcon = MAKEINTRESOURCEW(IDI_TVIX);
    MessageBoxIndirectW(&params);
}
