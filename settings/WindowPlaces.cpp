// Reads and writes window places in the settings key, and puts windows back at them.
#include "WindowPlaces.h"
#include "win32/Handles.h"
#include <algorithm>

namespace {

// Far beyond any desktop, near enough to zero that a size added to it still fits in a LONG.
constexpr LONG farthest = 1 << 24;

size_t SizeOf(PlaceForm form) {
    return form == PlaceForm::Corner ? 2 * sizeof(LONG) : 4 * sizeof(LONG);
}

LONG Bounded(LONG value) {
    return std::max(-farthest, std::min(value, farthest));
}

} // namespace

StoreReport LoadWindowPlace(const char* valueName, PlaceForm form, KeptPlace& place) {
    StoreReport report;
    place = KeptPlace();
    RegistryKey key;
    LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_READ, key.receive());
    if (opened == ERROR_FILE_NOT_FOUND) return report;
    if (opened != ERROR_SUCCESS) {
        report.Add(StoreFailure::Read);
        return report;
    }
    LONG values[4] = {};
    DWORD type = 0, size = sizeof values;
    LONG read = RegQueryValueExA(key.get(), valueName, 0, &type, (BYTE*)values, &size);
    if (read == ERROR_FILE_NOT_FOUND) return report;
    if (read != ERROR_SUCCESS || type != REG_BINARY || size != SizeOf(form)) {
        report.Add(StoreFailure::Read);
        return report;
    }
    for (LONG& value : values)
        value = Bounded(value);
    if (form == PlaceForm::Corner) values[2] = values[0], values[3] = values[1];
    place.rect = {values[0], values[1], values[2], values[3]};
    // A rectangle with no inside is no place for a window.
    place.kept = form == PlaceForm::Corner || (values[2] > values[0] && values[3] > values[1]);
    if (!place.kept) report.Add(StoreFailure::Read);
    return report;
}

StoreReport SaveWindowPlace(const char* valueName, PlaceForm form, const RECT& rect) {
    StoreReport report;
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, KEY_WRITE, key.receive()) !=
        ERROR_SUCCESS) {
        report.Add(StoreFailure::Write);
        return report;
    }
    const LONG values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    if (RegSetValueExA(key.get(), valueName, 0, REG_BINARY, (const BYTE*)values,
                       (DWORD)SizeOf(form)) != ERROR_SUCCESS)
        report.Add(StoreFailure::Write);
    return report;
}

RECT PlaceForWindow(const KeptPlace& place, PlaceForm form, const RECT& current) {
    if (!place.kept) return current;
    RECT wanted = place.rect;
    if (form == PlaceForm::Corner) {
        wanted.right = wanted.left + (current.right - current.left);
        wanted.bottom = wanted.top + (current.bottom - current.top);
    }
    return BringOntoMonitors(wanted);
}

StoreReport RestoreWindowPlace(HWND window, const char* valueName, PlaceForm form) {
    KeptPlace place;
    StoreReport report = LoadWindowPlace(valueName, form, place);
    if (!place.kept) return report;
    RECT current = {};
    GetWindowRect(window, &current);
    RECT rect = PlaceForWindow(place, form, current);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (form == PlaceForm::Corner ? SWP_NOSIZE : 0);
    SetWindowPos(window, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 flags);
    return report;
}

StoreReport KeepWindowPlace(HWND window, const char* valueName, PlaceForm form) {
    return SaveWindowPlace(valueName, form, NormalWindowRect(window));
}
