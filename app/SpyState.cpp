// The state record with its values at load, before any setting is read.
#include "SpyState.h"

SpyState BuiltInSpyState() {
    SpyState s = {};
    s.language = 1;
    s.hotKey = 0;
    s.showFrame = 1;
    s.noSpyOnSelf = 1;
    s.digitOut = 2027;
    s.saveSpyState = 1;
    s.controlWindow = 0;
    s.panelShown = 1;
    return s;
}

SpyState spyState = BuiltInSpyState();
