// The font of the labels of a dialog whose template font is a code-page font ("MS Sans Serif"):
// in Russian, that font's Cyrillic form, so that the Cyrillic shows on every system.
#pragma once

#include <windows.h>

// Gives every control of the dialog that is drawn in the dialog's own font (the pages bring their
// own and are left alone) the Cyrillic form of that font while language is 1, and the font itself
// otherwise. On a Cyrillic system both are the same font.
void UseLabelFont(HWND dialog, DWORD language);
