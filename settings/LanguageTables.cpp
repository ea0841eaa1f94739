// The language tables. This file is UTF-8 and is compiled to code page 1251 byte strings, so the
// Russian texts stay readable here; they are widened from that code page when they are set.
#include "LanguageTables.h"
#include "LabelFont.h"
#include "StoreErrorBox.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {

// Chooses each interface text by language and puts it on the windows. The two apply functions each
// walk a table, pick the English or Russian byte string, widen it with WideText, set it on a
// window, and then hand the dialog to UseLabelFont. Captions and messages outside the tables come
// from small functions that return string literals, so a caller must not free or change them. The
// language is passed into each call and not remembered here; ApplyLanguageMain passes it on to
// SetErrorTexts, which keeps the error texts for later.
const char* Pick(DWORD language, const char* english, const char* russian) {
    return language == 1 ? russian : english;
}

} // namespace

// Converts in two passes: the first call only measures, the second fills. For "Класс", five bytes
// and a zero, the first returns 6, six characters are written, and the result is cut to 5.
std::wstring WideText(const char* stored) {
    // ASCII is the same in code page 1251, so one conversion serves both languages.
    int length = MultiByteToWideChar(1251, 0, stored, -1, 0, 0);
    // A length of 0 means the conversion failed and 1 means only the terminator. Leaving here also
    // keeps length - 1 below from going negative.
    if (length <= 1) return std::wstring();
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(1251, 0, stored, -1, &wide[0], length);
    // The -1 above makes the count include the terminator, which must not stay as a character of
    // the string.
    wide.resize(length - 1);
    return wide;
}

// Only the value 1 counts as spying; any other, non-zero ones included, gives the Hook caption.
const char* HookButtonText(DWORD language, LONG spying) {
    if (spying == 1) return Pick(language, "&Unhook", "&Остановить");
    return Pick(language, "&Hook", "&Ловить");
}

const char* AboutText(DWORD language) {
    return Pick(language,
                "Tarvix\t\n\rVersion 2.02\n\r"
                "A window spy: move the mouse to frame the window under the cursor\n\r"
                "and read its properties; edit them on the pages.\n\r"
                "The hot key, the frame and the language are set under Options.",
                "Tarvix\t\n\rVersion 2.02\n\r"
                "Шпион окон: наведите мышь, и окно под курсором будет обведено рамкой,\n\r"
                "а его свойства появятся на страницах, где их можно изменить.\n\r"
                "Горячая клавиша, рамка и язык настраиваются в окне Опции.");
}

const char* AboutCaption(DWORD language) {
    return Pick(language, "About", "О программе");
}

const char* ErrorCaptionText(DWORD language) {
    return Pick(language, "Error", "Ошибка");
}

const char* WriteErrorText(DWORD language) {
    return Pick(language, "Can`t write parameters to registry.",
                "Невозможно записать параметры в реестр.");
}

const char* ReadErrorText(DWORD language) {
    return Pick(language, "Can`t read parameters from registry.",
                "Невозможно прочесть параметры из реестра.");
}

// An entry's position is its language value: 0 is English, 1 is Russian. The Options dialog
// inserts them by index and stores the picked index as the language, so reordering them would
// change what a saved setting means.
const char* const languageNames[2] = {"English", "Русский"};

const LabelText mainLabels[] = {
    {LabelOwner::TabItem, 0, "Interface", "Интерфейс"},
    {LabelOwner::InterfacePage, IDC_IF_GROUP, "Information about the window interface",
     "Информация об интерфейсе окна"},
    {LabelOwner::InterfacePage, IDC_IF_TEXT_LABEL, "Window text:", "Текст окна:"},
    {LabelOwner::InterfacePage, IDC_IF_SIZE_LABEL, "Window size:", "Размер окна:"},
    {LabelOwner::InterfacePage, IDC_IF_CLIENT_LABEL, "Client area:", "Клиентская область:"},
    {LabelOwner::InterfacePage, IDC_IF_STYLES_LABEL, "Window styles:", "Стили окна:"},
    {LabelOwner::InterfacePage, IDC_IF_EXSTYLES_LABEL,
     "Extended window styles:", "Расширенные стили окна:"},
    {LabelOwner::TabItem, 1, "Inside", "Внутренняя структура"},
    {LabelOwner::InsidePage, IDC_IN_GROUP, "Inside window information",
     "Внутренняя информация окна"},
    {LabelOwner::InsidePage, IDC_IN_HANDLE_LABEL, "Handle:", "Дескриптор:"},
    {LabelOwner::InsidePage, IDC_IN_WNDPROC_LABEL, "Window procedure:", "Оконная функция:"},
    {LabelOwner::InsidePage, IDC_IN_THREAD_LABEL, "Thread ID:", "ID потока:"},
    {LabelOwner::InsidePage, IDC_IN_PROCESS_LABEL, "Process ID:", "ID процесса:"},
    {LabelOwner::InsidePage, IDC_IN_USERDATA_LABEL, "GWL_USERDATA:", "GWL_USERDATA:"},
    {LabelOwner::InsidePage, IDC_IN_EXTRA_LABEL, "Extra window memory:", "Екстра данные окна:"},
    {LabelOwner::InsidePage, IDC_IN_EXTRA_SIZE_LABEL, "Extra memory size:", "Размер данных окна:"},
    {LabelOwner::InsidePage, IDC_IN_COLOR_LABEL, "Color under cursor:", "Цвет под курсором:"},
    {LabelOwner::InsidePage, IDC_SUBCLASSED, "Window is subclassed:", "Окно сабклассир-но:"},
    {LabelOwner::TabItem, 2, "Class", "Класс"},
    {LabelOwner::ClassPage, IDC_CL_GROUP, "Current window class information",
     "Информация о классе окна"},
    {LabelOwner::ClassPage, IDC_CL_NAME_LABEL, "Class name:", "Имя класса:"},
    {LabelOwner::ClassPage, IDC_CL_EXTRA_LABEL, "Extra class memory:", "Екстра данные класса:"},
    {LabelOwner::ClassPage, IDC_CL_EXTRA_SIZE_LABEL, "Extra memory size:", "Размер данных класса:"},
    {LabelOwner::ClassPage, IDC_CL_STYLES_LABEL, "Class styles:", "Стили класса:"},
    {LabelOwner::MainDialog, IDC_HOOK, nullptr, nullptr},
    {LabelOwner::MainDialog, IDC_PANEL, "&Panel", "Па&нель"},
    {LabelOwner::MainDialog, IDC_OPTIONS, "&Options", "Оп&ции"},
    {LabelOwner::MainDialog, IDC_EXIT, "&Exit", "В&ыход"},
    {LabelOwner::MainDialog, IDC_MINIMIZE, "Minimize", "Свернуть"},
    {LabelOwner::MainDialog, IDC_MAXIMIZE, "Maximize", "Расширить"},
    {LabelOwner::MainDialog, IDC_RESTORE, "Restore", "Восстановить"},
    {LabelOwner::MainDialog, IDC_TOPMOST, "Topmost", "Поверх всех"},
    {LabelOwner::MainDialog, IDC_CLOSE, "Close", "Закрыть"},
    {LabelOwner::MainDialog, IDC_CLOSE_MENU, "Close(menu)", "Зак-ть(меню)"},
    {LabelOwner::MainDialog, IDC_ENABLE, "Enable", "Выключить"},
    {LabelOwner::MainDialog, IDC_VISIBLE, "Visible", "Скрыть"},
    {LabelOwner::TabItem, 3, "Process", "Процесс"},
    {LabelOwner::ProcessPage, IDC_PR_GROUP, "Process of the window", "Процесс окна"},
    {LabelOwner::ProcessPage, IDC_PR_PROGRAM_LABEL, "Program:", "Программа:"},
    {LabelOwner::ProcessPage, IDC_PR_PATH_LABEL, "Path:", "Путь:"},
    {LabelOwner::ProcessPage, IDC_PR_PROCESS_LABEL, "Process ID:", "ID процесса:"},
    {LabelOwner::ProcessPage, IDC_PR_PARENT_LABEL, "Parent process ID:", "ID родителя:"},
    {LabelOwner::ProcessPage, IDC_PR_BITNESS_LABEL, "Bitness:", "Разрядность:"},
    {LabelOwner::ProcessPage, IDC_PR_INTEGRITY_LABEL, "Integrity level:", "Целостность:"},
    {LabelOwner::ProcessPage, IDC_PR_ELEVATED_LABEL, "Elevated:", "Повышен:"},
    {LabelOwner::ProcessPage, IDC_PR_WINDOW_DPI_LABEL, "Window DPI:", "DPI окна:"},
    {LabelOwner::ProcessPage, IDC_PR_AWARENESS_LABEL, "DPI awareness:", "Учёт DPI:"},
    {LabelOwner::ProcessPage, IDC_PR_MONITOR_DPI_LABEL, "Monitor DPI:", "DPI монитора:"},
    {LabelOwner::ProcessPage, IDC_PR_CONTENT_LABEL, "Content program:", "Программа внутри:"},
    {LabelOwner::ProcessPage, IDC_PR_CONTENT_PATH_LABEL, "Content path:", "Путь программы:"},
    {LabelOwner::ProcessPage, IDC_PR_CONTENT_ID_LABEL, "Content process ID:", "ID её процесса:"},
    {LabelOwner::MainDialog, IDC_SHOW_TREE, "&Windows", "&Окна"},
    {LabelOwner::MainDialog, IDC_SHOW_MESSAGES, "&Messages", "&Сообщения"},
};
// Counted here because the header declares the array without a size, so other files cannot use
// sizeof on it. A new row is counted by itself.
const int mainLabelCount = sizeof mainLabels / sizeof mainLabels[0];

// No owner column is needed, since all rows belong to the one dialog. Unlike the main table, both
// texts are required in each row.
const OptionsLabelText optionsLabels[] = {
    {0, "Options", "Опции"},
    {IDC_OPT_SPY_GROUP, "Spy", "Слежка"},
    {IDC_OPT_HOTKEY_LABEL, "Hot key", "Горячая клавиша"},
    {IDC_OPT_SHOW_FRAME, "Show select frame", "Отображать рамку при слежке"},
    {IDC_OPT_SPY_SELF, "Spy yourself", "Позволять слежку за собой"},
    {IDC_OPT_DIGITS_GROUP, "Digit out notation", "Система счисления вывода чисел"},
    {IDC_OPT_DECIMAL, "Decimal", "Десятичная"},
    {IDC_OPT_HEX, "Hexadecimal", "Шестнадцатиричная"},
    {IDC_OPT_INTERFACE_GROUP, "Interface", "Интерфейс"},
    {IDC_OPT_LANGUAGE_LABEL, "Language", "Язык"},
    {IDC_OPT_OK, "OK", "OK"},
    {IDC_OPT_APPLY, "Apply", "Применить"},
    {IDC_OPT_CANCEL, "Cancel", "Отмена"},
};
const int optionsLabelCount = sizeof optionsLabels / sizeof optionsLabels[0];

namespace {

// The item points into the local string, which is enough because SendMessage returns only after
// the tab control has taken the text. With TCIF_TEXT alone in the mask, the item's image and data
// stay as they are.
void SetTabItemText(HWND tab, int index, const char* text) {
    std::wstring wide = WideText(text);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = &wide[0];
    SendMessageW(tab, TCM_SETITEMW, index, (LPARAM)&item);
}

// The temporary string lives until the end of the statement, so its pointer is valid throughout
// the call.
void SetLabel(HWND window, int id, const char* text) {
    SetDlgItemTextW(window, id, WideText(text).c_str());
}

} // namespace

void ApplyLanguageMain(const MainLabelWindows& windows, DWORD language, LONG spying) {
    for (int i = 0; i < mainLabelCount; ++i) {
        const LabelText& label = mainLabels[i];
        const char* text = label.english ? Pick(language, label.english, label.russian)
                                         : HookButtonText(language, spying);
        switch (label.owner) {
        case LabelOwner::TabItem: SetTabItemText(windows.tab, label.id, text); break;
        case LabelOwner::InterfacePage: SetLabel(windows.interfacePage, label.id, text); break;
        case LabelOwner::InsidePage: SetLabel(windows.insidePage, label.id, text); break;
        case LabelOwner::ClassPage: SetLabel(windows.classPage, label.id, text); break;
        case LabelOwner::MainDialog: SetLabel(windows.mainDlg, label.id, text); break;
        case LabelOwner::ProcessPage: SetLabel(windows.processPage, label.id, text); break;
        }
    }
    UseLabelFont(windows.mainDlg, language);
    InvalidateRect(windows.mainDlg, 0, TRUE);
    SetErrorTexts(language);
}

void ApplyLanguageOptions(HWND dialog, DWORD language) {
    for (int i = 0; i < optionsLabelCount; ++i) {
        const OptionsLabelText& label = optionsLabels[i];
        const char* text = Pick(language, label.english, label.russian);
        // The caption belongs to the dialog itself and has no control id, hence the separate call.
        if (label.id == 0)
            SetWindowTextW(dialog, WideText(text).c_str());
        else
            SetLabel(dialog, label.id, text);
    }
    UseLabelFont(dialog, language);
}
