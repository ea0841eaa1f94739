// Shows the About box with the program's icon, in the interface language.
#include "AboutBox.h"
#include "SpyState.h"
#include "res/resource.h"
#include "settings/LanguageTables.h"

void ShowAboutBox(HWND owner) {
    MSGBOXPARAMSA params = {};
    params.cbSize = sizeof params;
    params.hwndOwner = owner;
    params.hInstance = spyState.hInstance;
    params.lpszText = AboutText(spyState.language);
    params.lpszCaption = AboutCaption(spyState.language);
    params.dwStyle = MB_USERICON;
    params.lpszIcon = MAKEINTRESOURCEA(IDI_TVIX);
    MessageBoxIndirectA(&params);
}
