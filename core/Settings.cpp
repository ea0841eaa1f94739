// The settings as the program is loaded, before any of them is read.
#include "Settings.h"
#include "res/resource.h"

Settings BuiltInSettings() {
    Settings s = {};
    s.language = 1;
    s.hotKey = 0;
    s.showFrame = 1;
    s.noSpyOnSelf = 1;
    s.digitOut = IDC_OPT_HEX;
    s.saveSpyState = 1;
    s.controlWindow = 0;
    s.panelShown = 1;
    return s;
}

const char* NumberFormatFor(DWORD digitOut) {
    return digitOut == IDC_OPT_DECIMAL ? "%ld" : "0x%lx";
}
