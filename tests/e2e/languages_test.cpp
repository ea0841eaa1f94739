// Tvix's interface languages as a user meets them: every label of the main dialog, its tabs, its
// pages and the Options dialog, read back wide as the text a user reads, and the Hook button.
#include "res/resource.h"
#include "tests/support/ControlInput.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/OptionsDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include <gtest/gtest.h>

using namespace tvixtest;

namespace {

// One row of the label tables, with the text expected in both languages. The English text also
// names the row in failure traces, so it should stay distinctive.
struct Label {
    bool tab; // a tab item by index, otherwise a control by identifier
    int id;
    std::string english;
    std::wstring russian;
};

// The tests read these without picking a tab first, so a label must hold its text even while its
// page is not the one selected. Tab rows carry the index 0, 1 or 2, and control rows an
// identifier. Where a caption depends on state, the row gives the one shown right after start.
const std::vector<Label> mainLabels = {
    {true, 0, "Interface", L"Интерфейс"},
    {false, IDC_IF_GROUP, "Information about the window interface",
     L"Информация об интерфейсе окна"},
    {false, IDC_IF_TEXT_LABEL, "Window text:", L"Текст окна:"},
    {false, IDC_IF_SIZE_LABEL, "Window size:", L"Размер окна:"},
    {false, IDC_IF_CLIENT_LABEL, "Client area:", L"Клиентская область:"},
    {false, IDC_IF_STYLES_LABEL, "Window styles:", L"Стили окна:"},
    {false, IDC_IF_EXSTYLES_LABEL, "Extended window styles:", L"Расширенные стили окна:"},
    {true, 1, "Inside", L"Внутренняя структура"},
    {false, IDC_IN_GROUP, "Inside window information", L"Внутренняя информация окна"},
    {false, IDC_IN_HANDLE_LABEL, "Handle:", L"Дескриптор:"},
    {false, IDC_IN_WNDPROC_LABEL, "Window procedure:", L"Оконная функция:"},
    {false, IDC_IN_THREAD_LABEL, "Thread ID:", L"ID потока:"},
    {false, IDC_IN_PROCESS_LABEL, "Process ID:", L"ID процесса:"},
    {false, IDC_IN_USERDATA_LABEL, "GWL_USERDATA:", L"GWL_USERDATA:"},
    {false, IDC_IN_EXTRA_LABEL, "Extra window memory:", L"Екстра данные окна:"},
    {false, IDC_IN_EXTRA_SIZE_LABEL, "Extra memory size:", L"Размер данных окна:"},
    {false, IDC_IN_COLOR_LABEL, "Color under cursor:", L"Цвет под курсором:"},
    {false, IDC_SUBCLASSED, "Window is subclassed:", L"Окно сабклассир-но:"},
    {true, 2, "Class", L"Класс"},
    {false, IDC_CL_GROUP, "Current window class information", L"Информация о классе окна"},
    {false, IDC_CL_NAME_LABEL, "Class name:", L"Имя класса:"},
    {false, IDC_CL_EXTRA_LABEL, "Extra class memory:", L"Екстра данные класса:"},
    {false, IDC_CL_EXTRA_SIZE_LABEL, "Extra memory size:", L"Размер данных класса:"},
    {false, IDC_CL_STYLES_LABEL, "Class styles:", L"Стили класса:"},
    {false, IDC_HOOK, "&Unhook", L"&Остановить"}, // spying at start
    {false, IDC_PANEL, "&Panel", L"Па&нель"},
    {false, IDC_OPTIONS, "&Options", L"Оп&ции"},
    {false, IDC_EXIT, "&Exit", L"В&ыход"},
    {false, IDC_MINIMIZE, "Minimize", L"Свернуть"},
    {false, IDC_MAXIMIZE, "Maximize", L"Расширить"},
    {false, IDC_RESTORE, "Restore", L"Восстановить"},
    {false, IDC_TOPMOST, "Topmost", L"Поверх всех"},
    {false, IDC_CLOSE, "Close", L"Закрыть"},
    {false, IDC_CLOSE_MENU, "Close(menu)", L"Зак-ть(меню)"},
    {false, IDC_ENABLE, "Enable", L"Выключить"},
    {false, IDC_VISIBLE, "Visible", L"Скрыть"},
};

// The dialog's caption as identifier 0.
const std::vector<Label> optionsLabels = {
    {false, 0, "Options", L"Опции"},
    {false, IDC_OPT_SPY_GROUP, "Spy", L"Слежка"},
    {false, IDC_OPT_HOTKEY_LABEL, "Hot key", L"Горячая клавиша"},
    {false, IDC_OPT_SHOW_FRAME, "Show select frame", L"Отображать рамку при слежке"},
    {false, IDC_OPT_SPY_SELF, "Spy yourself", L"Позволять слежку за собой"},
    {false, IDC_OPT_DIGITS_GROUP, "Digit out notation", L"Система счисления вывода чисел"},
    {false, IDC_OPT_DECIMAL, "Decimal", L"Десятичная"},
    {false, IDC_OPT_HEX, "Hexadecimal", L"Шестнадцатиричная"},
    {false, IDC_OPT_INTERFACE_GROUP, "Interface", L"Интерфейс"},
    {false, IDC_OPT_LANGUAGE_LABEL, "Language", L"Язык"},
    {false, IDC_OPT_OK, "OK", L"OK"},
    {false, IDC_OPT_APPLY, "Apply", L"Применить"},
    {false, IDC_OPT_CANCEL, "Cancel", L"Отмена"},
};

// Both results are UTF-8, the form in which the window texts are compared. The English labels are
// plain ASCII and need no conversion.
std::string Expected(const Label& label, bool russian) {
    return russian ? Utf8(label.russian) : label.english;
}

// Each test starts Tvix itself because the language is a stored setting that has to be in place
// before the start. The single Tvix object is reused, so every StartIn is paired with an Exit
// before the next one.
class LanguagesTest : public ::testing::Test {
  protected:
    // The result is returned rather than asserted here, so that the caller can stop its own test
    // when the start fails.
    bool StartIn(DWORD language) {
        std::vector<SettingValue> settings = FullSettings({Dword("Language", language)});
        return tvix.Start(&settings);
    }
    // A process that outlives the wait is recorded as a failure without ending the test.
    void Exit() {
        tvix.PressExit();
        EXPECT_TRUE(tvix.Process().WaitExit(5000));
    }
    Tvix tvix;
};

// Runs a whole start, check and exit for each stored value, so the texts come from the start
// itself and not from a switch while running.
TEST_F(LanguagesTest, EveryLabelInEachLanguage) {
    struct Case {
        DWORD language;
        bool russian;
    };
    // The language list has two entries, 0 and 1. The stored value 2 lies past them and must give
    // English.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(StartIn(c.language));
        HWND tab = tvix.Control(IDC_TAB);
        for (const Label& label : mainLabels) {
            SCOPED_TRACE(label.english);
            std::string shown = label.tab ? TabItemText(tab, label.id) : tvix.Text(label.id);
            // A mismatch does not stop the loop, so one run reports every wrong label.
            EXPECT_EQ(Expected(label, c.russian), shown);
        }
        // No control (1200) shows a label over the panel.
        EXPECT_FALSE(tvix.Control(1200));

        HWND options = OpenOptions(tvix);
        ASSERT_TRUE(options);
        for (const Label& label : optionsLabels) {
            SCOPED_TRACE(label.english);
            // Identifier 0 stands for the dialog itself, whose window text is its caption.
            HWND window = label.id ? GetDlgItem(options, label.id) : options;
            EXPECT_EQ(Expected(label, c.russian), WindowText(window));
        }
        // The names are the same whatever the interface language. Comparing whole vectors also
        // fixes their number and order, on which picking a language by index depends.
        const std::vector<std::string> languages = {"English", "Русский"};
        EXPECT_EQ(languages, ComboItems(GetDlgItem(options, IDC_OPT_LANGUAGE)));
        ASSERT_TRUE(ClickClosing(options, IDC_OPT_CANCEL));

        // The About box, from the caption's help button.
        PostMessageA(tvix.Dialog(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        // The command above is posted, not sent, so the test can go on to find the box instead of
        // waiting for the command to be handled.
        SeenBox about;
        ASSERT_TRUE(TakeMessageBox(tvix.Id(), &about, 5000, false));
        EXPECT_EQ(c.russian ? "О программе" : "About", about.caption);
        // Position 0 means the text begins with this line, which is the same in both languages.
        EXPECT_EQ(0u, about.text.find("Tarvix\t\n\rVersion 2.02\n\r"));
        // Checks both ways: the Russian phrase must be found in Russian and must be absent in
        // English.
        EXPECT_EQ(c.russian, about.text.find("Шпион окон") != std::string::npos) << about.text;
        Exit();
    }
}

TEST_F(LanguagesTest, TemplateTextsAreReplacedAtStart) {
    ASSERT_TRUE(StartIn(0));
    struct Change {
        int id;
        const char* from;
        const char* to;
    };
    // The pairs differ only slightly: the first moves the access key from x to E, the second drops
    // a space.
    const Change changes[] = {{IDC_EXIT, "E&xit", "&Exit"},
                              {IDC_CLOSE_MENU, "Close (menu)", "Close(menu)"}};
    for (const Change& c : changes) {
        EXPECT_NE(c.from, tvix.Text(c.id));
        EXPECT_EQ(c.to, tvix.Text(c.id));
    }
    HWND options = OpenOptions(tvix);
    ASSERT_TRUE(options);
    EXPECT_EQ("Digit out notation", WindowText(GetDlgItem(options, IDC_OPT_DIGITS_GROUP)));
    ASSERT_TRUE(ClickClosing(options, IDC_OPT_CANCEL));
    Exit();
}

// The caption depends on both language and state: "&Unhook" and "&Остановить" while spying,
// "&Hook" and "&Ловить" while frozen. OK must apply the language and leave the state alone, so
// each press is followed by a check.
TEST_F(LanguagesTest, HookButtonAfterOkInBothStates) {
    ASSERT_TRUE(StartIn(0));
    HWND hook = tvix.Control(IDC_HOOK);
    // Takes an index in the language list, or a negative number to leave the choice as it is. A
    // failed assertion in here leaves only the lambda, and the test goes on.
    auto pressOk = [&](int pickLanguage) {
        HWND options = OpenOptions(tvix);
        ASSERT_TRUE(options);
        if (pickLanguage >= 0) PickLanguage(options, pickLanguage);
        ASSERT_TRUE(ClickClosing(options, IDC_OPT_OK));
    };
    // Changes between spying and frozen; the expected caption is the sign that the click took
    // effect.
    auto flip = [&](const std::string& expected) {
        ASSERT_TRUE(PressUntil(hook, [&] { return tvix.Text(IDC_HOOK) == expected; }));
    };
    pressOk(-1);
    EXPECT_EQ("&Unhook", tvix.Text(IDC_HOOK));
    flip("&Hook");
    pressOk(-1);
    EXPECT_EQ("&Hook", tvix.Text(IDC_HOOK));
    pressOk(1); // Russian, while frozen
    EXPECT_EQ("&Ловить", tvix.Text(IDC_HOOK));
    flip("&Остановить");
    pressOk(-1);
    EXPECT_EQ("&Остановить", tvix.Text(IDC_HOOK));
    pressOk(0); // back to English, while spying
    EXPECT_EQ("&Unhook", tvix.Text(IDC_HOOK));
    Exit();
}

} // namespace
