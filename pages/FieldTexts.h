// The texts the pages show in place of numbers: why a value cannot be had, and the names of
// bitness, integrity level, elevation and DPI awareness, in the interface language.
#pragma once

#include <windows.h>
#include "win32/Bitness.h"
#include "win32/ProcessFacts.h"
#include "win32/Reason.h"
#include "win32/WindowDpi.h"

// The language the fields speak from now on: 1 Russian, any other value English. It shows from
// the next refresh, as the number notation does.
void SetFieldLanguage(DWORD language);
DWORD FieldLanguage();

// What a field shows for a reason (never for Reason::None: an empty text).
const wchar_t* ReasonText(Reason reason, DWORD language);
const wchar_t* BitnessName(Bitness bitness, DWORD language);
const wchar_t* IntegrityLevelName(IntegrityLevel level, DWORD language);
const wchar_t* ElevationName(bool elevated, DWORD language);
const wchar_t* DpiAwarenessName(DpiAwareness awareness, DWORD language);
// What the content fields show for a window that the app frame host does not host.
const wchar_t* NotHostedText(DWORD language);
