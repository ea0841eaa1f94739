// Places of Tvix's windows kept in the settings key: each window's last place in a value of its
// own, put back at its next opening and brought whole onto a monitor that is still there.
//
// A value is REG_BINARY of 32-bit signed screen pixels, little-endian: a window of fixed size
// keeps its top-left corner (PlaceForm::Corner, 8 bytes: left, top), a window the user sizes its
// whole rectangle (PlaceForm::Rectangle, 16 bytes: left, top, right, bottom). Failures are told
// as the store tells them (StoreReport, one error box each, shown by the caller with
// ShowStoreFailures); nothing kept yet (no key, no value) is no failure.
//
// A window of its own: RestoreWindowPlace once it is made and before it is shown, and
// KeepWindowPlace when it is destroyed, each under a value name of its own ("...Place").
#pragma once

#include "SettingsStore.h"
#include "win32/MonitorAreas.h"
#include <windows.h>

enum class PlaceForm { Corner, Rectangle };

struct KeptPlace {
    bool kept = false; // false: nothing kept, or a value that could not be read
    // The kept rectangle; for a corner, right and bottom equal left and top.
    RECT rect = {};
};

// Reads the named value. A key that cannot be opened for reading (other than a missing one), or
// a value of another size or type, is a read failure.
StoreReport LoadWindowPlace(const char* valueName, PlaceForm form, KeptPlace& place);
// Writes the named value from the rectangle (a corner takes its left and top). A key that cannot
// be opened for writing, or a value that cannot be set, is a write failure.
StoreReport SaveWindowPlace(const char* valueName, PlaceForm form, const RECT& rect);

// Where a window that stands at `current` goes for the kept place: at the kept corner with its
// own size, or at the kept rectangle; then brought whole onto the nearest of the monitors now
// attached. `current` itself when nothing is kept.
RECT PlaceForWindow(const KeptPlace& place, PlaceForm form, const RECT& current);

// Moves the window to its kept place (and for a rectangle sizes it), brought onto a monitor; it
// stays where it is when nothing is kept.
StoreReport RestoreWindowPlace(HWND window, const char* valueName, PlaceForm form);
// Keeps where the window stands, as it stands when neither minimized nor maximized.
StoreReport KeepWindowPlace(HWND window, const char* valueName, PlaceForm form);
