// Shows the About box with the program's icon, in the interface language.
#include "AboutBox.h"
#include "res/resource.h"
#include "settings/LanguageTables.h"

void ShowAboutBox(HWND owner, HINSTANCE instance, DWORD language) {
    MSGBOXPARAMSA params = {};
    params.cbSize = sizeof params;
    params.hwndOwner = owner;
    params.hInstance = instance;
    params.lpszText = AboutText(language);
    params.lpszCaption = AboutCaption(language);
    params.dwStyle = MB_USERICON;
    params.lpszIcon = MAKEINTRESOURCEA(IDI_TVIX);
    MessageBoxIndirectA(&params);
}
