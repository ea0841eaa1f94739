// The language tables hold their Russian texts as Windows Cyrillic (code page 1251) bytes, in
// the order and with the words that the interface shows; the relabelled dialogs draw them in a
// font that has Cyrillic letters whatever the system's code page.
#include "pages/InfoPages.h"
#include "res/resource.h"
#include "settings/LanguageTables.h"
#include "tests/unit/ProgramPages.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>

using namespace tvixtest;

namespace {

// Decodes the bytes as code page 1251; any byte that is not valid there fails the decoding.
std::wstring FromCp1251(const char* bytes) {
    wchar_t wide[512] = L"";
    int length = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, bytes, -1, wide, 512);
    return length > 0 ? std::wstring(wide) : L"<not code page 1251>";
}

struct Expected {
    int id;
    const char* english;
    const wchar_t* russian;
};

// Table 1 in its order; the tab items by index, the Hook button (texts of its own) as null.
const Expected mainExpected[] = {
    {0, "Interface", L"Интерфейс"},
    {IDC_IF_GROUP, "Information about the window interface", L"Информация об интерфейсе окна"},
    {IDC_IF_TEXT_LABEL, "Window text:", L"Текст окна:"},
    {IDC_IF_SIZE_LABEL, "Window size:", L"Размер окна:"},
    {IDC_IF_CLIENT_LABEL, "Client area:", L"Клиентская область:"},
    {IDC_IF_STYLES_LABEL, "Window styles:", L"Стили окна:"},
    {IDC_IF_EXSTYLES_LABEL, "Extended window styles:", L"Расширенные стили окна:"},
    {1, "Inside", L"Внутренняя структура"},
    {IDC_IN_GROUP, "Inside window information", L"Внутренняя информация окна"},
    {IDC_IN_HANDLE_LABEL, "Handle:", L"Дескриптор:"},
    {IDC_IN_WNDPROC_LABEL, "Window procedure:", L"Оконная функция:"},
    {IDC_IN_THREAD_LABEL, "Thread ID:", L"ID потока:"},
    {IDC_IN_PROCESS_LABEL, "Process ID:", L"ID процесса:"},
    {IDC_IN_USERDATA_LABEL, "GWL_USERDATA:", L"GWL_USERDATA:"},
    {IDC_IN_EXTRA_LABEL, "Extra window memory:", L"Екстра данные окна:"},
    {IDC_IN_EXTRA_SIZE_LABEL, "Extra memory size:", L"Размер данных окна:"},
    {IDC_IN_COLOR_LABEL, "Color under cursor:", L"Цвет под курсором:"},
    {IDC_SUBCLASSED, "Window is subclassed:", L"Окно сабклассир-но:"},
    {2, "Class", L"Класс"},
    {IDC_CL_GROUP, "Current window class information", L"Информация о классе окна"},
    {IDC_CL_NAME_LABEL, "Class name:", L"Имя класса:"},
    {IDC_CL_EXTRA_LABEL, "Extra class memory:", L"Екстра данные класса:"},
    {IDC_CL_EXTRA_SIZE_LABEL, "Extra memory size:", L"Размер данных класса:"},
    {IDC_CL_STYLES_LABEL, "Class styles:", L"Стили класса:"},
    {IDC_HOOK, nullptr, nullptr},
    {IDC_PANEL, "&Panel", L"Па&нель"},
    {IDC_OPTIONS, "&Options", L"Оп&ции"},
    {IDC_EXIT, "&Exit", L"В&ыход"},
    {IDC_MINIMIZE, "Minimize", L"Свернуть"},
    {IDC_MAXIMIZE, "Maximize", L"Расширить"},
    {IDC_RESTORE, "Restore", L"Восстановить"},
    {IDC_TOPMOST, "Topmost", L"Поверх всех"},
    {IDC_CLOSE, "Close", L"Закрыть"},
    {IDC_CLOSE_MENU, "Close(menu)", L"Зак-ть(меню)"},
    {IDC_ENABLE, "Enable", L"Выключить"},
    {IDC_VISIBLE, "Visible", L"Скрыть"},
    {3, "Process", L"Процесс"},
    {IDC_PR_GROUP, "Process of the window", L"Процесс окна"},
    {IDC_PR_PROGRAM_LABEL, "Program:", L"Программа:"},
    {IDC_PR_PATH_LABEL, "Path:", L"Путь:"},
    {IDC_PR_PROCESS_LABEL, "Process ID:", L"ID процесса:"},
    {IDC_PR_PARENT_LABEL, "Parent process ID:", L"ID родителя:"},
    {IDC_PR_BITNESS_LABEL, "Bitness:", L"Разрядность:"},
    {IDC_PR_INTEGRITY_LABEL, "Integrity level:", L"Целостность:"},
    {IDC_PR_ELEVATED_LABEL, "Elevated:", L"Повышен:"},
    {IDC_PR_WINDOW_DPI_LABEL, "Window DPI:", L"DPI окна:"},
    {IDC_PR_AWARENESS_LABEL, "DPI awareness:", L"Учёт DPI:"},
    {IDC_PR_MONITOR_DPI_LABEL, "Monitor DPI:", L"DPI монитора:"},
    {IDC_PR_CONTENT_LABEL, "Content program:", L"Программа внутри:"},
    {IDC_PR_CONTENT_PATH_LABEL, "Content path:", L"Путь программы:"},
    {IDC_PR_CONTENT_ID_LABEL, "Content process ID:", L"ID её процесса:"},
    {IDC_SHOW_TREE, "&Windows", L"&Окна"},
    {IDC_SHOW_MESSAGES, "&Messages", L"&Сообщения"},
};

const Expected optionsExpected[] = {
    {0, "Options", L"Опции"},
    {IDC_OPT_SPY_GROUP, "Spy", L"Слежка"},
    {IDC_OPT_HOTKEY_LABEL, "Hot key", L"Горячая клавиша"},
    {IDC_OPT_SHOW_FRAME, "Show select frame", L"Отображать рамку при слежке"},
    {IDC_OPT_SPY_SELF, "Spy yourself", L"Позволять слежку за собой"},
    {IDC_OPT_DIGITS_GROUP, "Digit out notation", L"Система счисления вывода чисел"},
    {IDC_OPT_DECIMAL, "Decimal", L"Десятичная"},
    {IDC_OPT_HEX, "Hexadecimal", L"Шестнадцатиричная"},
    {IDC_OPT_INTERFACE_GROUP, "Interface", L"Интерфейс"},
    {IDC_OPT_LANGUAGE_LABEL, "Language", L"Язык"},
    {IDC_OPT_OK, "OK", L"OK"},
    {IDC_OPT_APPLY, "Apply", L"Применить"},
    {IDC_OPT_CANCEL, "Cancel", L"Отмена"},
};

TEST(LanguageTablesTest, MainTableInOrderWithCyrillicBytes) {
    ASSERT_EQ((int)(sizeof mainExpected / sizeof mainExpected[0]), mainLabelCount);
    for (int i = 0; i < mainLabelCount; ++i) {
        const Expected& want = mainExpected[i];
        const LabelText& have = mainLabels[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(want.id, have.id);
        EXPECT_EQ(i == 0 || i == 7 || i == 18 || i == 36, have.owner == LabelOwner::TabItem);
        if (!want.english) {
            EXPECT_EQ(nullptr, have.english);
            continue;
        }
        ASSERT_NE(nullptr, have.english);
        EXPECT_EQ(std::string(want.english), have.english);
        EXPECT_EQ(std::wstring(want.russian), FromCp1251(have.russian));
        // As the Unicode windows are given them, whatever the system's code page.
        EXPECT_EQ(std::wstring(want.russian), WideText(have.russian));
        EXPECT_EQ(std::wstring(want.english, want.english + std::strlen(want.english)),
                  WideText(have.english));
    }
}

TEST(LanguageTablesTest, OptionsTableInOrderWithCyrillicBytes) {
    ASSERT_EQ((int)(sizeof optionsExpected / sizeof optionsExpected[0]), optionsLabelCount);
    for (int i = 0; i < optionsLabelCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(optionsExpected[i].id, optionsLabels[i].id);
        EXPECT_EQ(std::string(optionsExpected[i].english), optionsLabels[i].english);
        EXPECT_EQ(std::wstring(optionsExpected[i].russian), FromCp1251(optionsLabels[i].russian));
        EXPECT_EQ(std::wstring(optionsExpected[i].russian), WideText(optionsLabels[i].russian));
    }
}

TEST(LanguageTablesTest, OtherTextsPickRussianOnlyForLanguageOne) {
    struct Case {
        const char* (*text)(DWORD);
        const char* english;
        const wchar_t* russian;
    };
    const Case cases[] = {
        {AboutCaption, "About", L"О программе"},
        {ErrorCaptionText, "Error", L"Ошибка"},
        {WriteErrorText, "Can`t write parameters to registry.",
         L"Невозможно записать параметры в реестр."},
        {ReadErrorText, "Can`t read parameters from registry.",
         L"Невозможно прочесть параметры из реестра."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(std::wstring(c.russian), FromCp1251(c.text(1)));
        for (DWORD other : {0u, 2u, 0x80000001u})
            EXPECT_EQ(std::string(c.english), c.text(other));
    }
    struct Hook {
        LONG spying;
        const char* english;
        const wchar_t* russian;
    };
    const Hook hooks[] = {
        {1, "&Unhook", L"&Остановить"}, {0, "&Hook", L"&Ловить"}, {5, "&Hook", L"&Ловить"}};
    for (const Hook& h : hooks) {
        SCOPED_TRACE(h.spying);
        EXPECT_EQ(std::string(h.english), HookButtonText(0, h.spying));
        EXPECT_EQ(std::string(h.english), HookButtonText(2, h.spying));
        EXPECT_EQ(std::wstring(h.russian), FromCp1251(HookButtonText(1, h.spying)));
    }
    const std::string aboutStart = "Tarvix\t\n\rVersion 2.02\n\r";
    EXPECT_EQ(0u, std::string(AboutText(0)).find(aboutStart));
    EXPECT_EQ(0u, std::string(AboutText(1)).find(aboutStart));
    EXPECT_NE(L"<not code page 1251>", FromCp1251(AboutText(1)));
    // The combo entries are the same in both languages.
    EXPECT_EQ(std::string("English"), languageNames[0]);
    EXPECT_EQ(std::wstring(L"Русский"), FromCp1251(languageNames[1]));
}

// The bytes themselves, so that a table decoded with the wrong code page cannot pass: "Опции" is
// 0xCE 0xEF 0xF6 0xE8 0xE8 in code page 1251 (and would be two bytes a letter in UTF-8).
TEST(LanguageTablesTest, RussianTextsAreOneByteALetter) {
    EXPECT_EQ(std::string("\xCE\xEF\xF6\xE8\xE8"), optionsLabels[0].russian);
    EXPECT_EQ(std::string("&\xCE\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC"), HookButtonText(1, 1));
}

// The character set of the font the control is drawn in, as the font mapper realises it: Cyrillic
// only when a font with Cyrillic letters was found.
BYTE RealisedCharset(HWND control) {
    HFONT font = (HFONT)SendMessageW(control, WM_GETFONT, 0, 0);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    int charset = GetTextCharset(dc);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return (BYTE)charset;
}

HFONT FontOf(HWND window) {
    return (HFONT)SendMessageW(window, WM_GETFONT, 0, 0);
}

// The main dialog's and the Options dialog's template font is "MS Sans Serif", one code page's
// letters; the rig's code page is 1252. Russian draws their controls in its Cyrillic form, English
// in the template's own font again; the pages keep their own font throughout.
TEST(LanguageTablesTest, RussianLabelsAreDrawnWithCyrillicLetters) {
    TrackingState tracking = {1, 0, 0};
    HWND mainDlg = CreateProgramPages(tracking);
    ASSERT_TRUE(mainDlg);
    HWND options = CreateDialogParamW(GetModuleHandleA(0), MAKEINTRESOURCEW(IDD_OPTIONS), mainDlg,
                                      InertDialogProc, 0);
    ASSERT_TRUE(options);
    const InfoPageHandles& pages = InfoPages();
    const MainLabelWindows windows = {mainDlg, pages.tab, pages.interfacePage, pages.insidePage,
                                      pages.classPage};
    std::vector<HWND> dialogControls = {pages.tab};
    for (int i = 0; i < mainLabelCount; ++i)
        if (mainLabels[i].owner == LabelOwner::MainDialog)
            dialogControls.push_back(GetDlgItem(mainDlg, mainLabels[i].id));
    for (int i = 1; i < optionsLabelCount; ++i)
        dialogControls.push_back(GetDlgItem(options, optionsLabels[i].id));
    dialogControls.push_back(GetDlgItem(options, IDC_OPT_LANGUAGE));
    const HWND pageLabels[] = {GetDlgItem(pages.interfacePage, IDC_IF_TEXT_LABEL),
                               GetDlgItem(pages.insidePage, IDC_IN_HANDLE_LABEL),
                               GetDlgItem(pages.classPage, IDC_CL_NAME_LABEL)};
    ASSERT_NE(RUSSIAN_CHARSET, RealisedCharset(dialogControls[1]))
        << "the template font is Cyrillic already: nothing to prove on this system";

    for (DWORD language : {1u, 0u, 1u, 2u}) {
        SCOPED_TRACE(language);
        ApplyLanguageMain(windows, language, 1);
        ApplyLanguageOptions(options, language);
        for (HWND control : dialogControls) {
            SCOPED_TRACE(GetDlgCtrlID(control));
            ASSERT_TRUE(control);
            HWND dialog = GetParent(control);
            if (language == 1)
                EXPECT_EQ(RUSSIAN_CHARSET, RealisedCharset(control));
            else
                EXPECT_EQ(FontOf(dialog), FontOf(control));
        }
        for (HWND label : pageLabels)
            EXPECT_EQ(FontOf(GetParent(label)), FontOf(label));
    }
    DestroyWindow(options);
    DestroyWindow(mainDlg);
}

} // namespace
