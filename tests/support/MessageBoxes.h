// Message boxes of another process: found, read (caption, text, buttons, error icon) and closed;
// and the texts of the boxes Tvix's settings store shows.
#pragma once

#include <windows.h>
#include <string>

namespace tvixtest {

// A message box that the process (0: any other process than this one) shows now, or 0.
HWND FindMessageBox(DWORD processId);
HWND WaitForMessageBox(DWORD processId, DWORD timeoutMs = 5000);
// The box's message text.
std::string MessageBoxText(HWND box);
// Presses the box's OK button by a message.
void DismissMessageBox(HWND box);

// A message box as it was found, then dismissed with its OK button.
struct SeenBox {
    DWORD processId = 0;
    std::string caption;
    std::string text;
    DWORD style = 0; // MB_ICONERROR when the box shows the red error icon
    bool hasOwner = false;
    int buttons = 0; // visible push buttons
};
// Waits for a message box of the process (0: of any other process than this one), reads it and
// closes it; false when none comes. Its icon is looked at only when asked for.
bool TakeMessageBox(DWORD processId, SeenBox* seen, DWORD timeoutMs = 5000, bool readIcon = true);

// The settings store's error boxes: caption and text, in English and in Russian (UTF-8).
struct StoreBox {
    std::string caption, text;
};
inline const StoreBox englishReadError = {"Error", "Can`t read parameters from registry."};
inline const StoreBox englishWriteError = {"Error", "Can`t write parameters to registry."};
inline const StoreBox russianReadError = {"Ошибка", "Невозможно прочесть параметры из реестра."};
inline const StoreBox russianWriteError = {"Ошибка", "Невозможно записать параметры в реестр."};

} // namespace tvixtest
