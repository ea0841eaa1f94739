// The language tables hold their Russian texts as Windows Cyrillic (code page 1251) bytes, in
// the order and with the words that the interface shows.
#include "res/resource.h"
#include "settings/LanguageTables.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>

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
        EXPECT_EQ(i == 0 || i == 7 || i == 18, have.owner == LabelOwner::TabItem);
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

} // namespace
