// Copying what Tvix shows, as a user copies it: the report of a window of another process read
// back from the clipboard and held against what this test reads of that window itself, in English
// and Russian, spying and frozen, from the keys, the system menu and the context menu; one field's
// value by Ctrl+C, right click and the context-menu key; a clipboard another program holds open.
#include "res/resource.h"
#include "tests/fixture/CopyProtocol.h"
#include "tests/support/BoundedSend.h"
#include "tests/support/Clipboard.h"
#include "tests/support/ControlInput.h"
#include "tests/support/FixtureDriver.h"
#include "tests/support/Keyboard.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/Mouse.h"
#include "tests/support/PagesDriver.h"
#include "tests/support/RemoteControls.h"
#include "tests/support/TvixDriver.h"
#include "tests/support/TvixTexts.h"
#include "tests/support/Waiting.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace tvixtest;

namespace {

const std::wstring marker = L"clipboard before the copy";

// The report's groups by their heading line, each a map of label to value.
using Group = std::map<std::string, std::string>;
using Report = std::map<std::string, Group>;

// Splits at CR LF; a line feed without its carriage return fails the test.
std::vector<std::string> ReportLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        EXPECT_NE(std::string::npos, end) << "the report ends its last line too";
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(std::string::npos, line.find('\n')) << "a bare line feed in: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

Report ParseReport(const std::string& text) {
    Report report;
    std::string heading;
    for (const std::string& line : ReportLines(text)) {
        size_t colon = line.find(": ");
        if (line.empty()) {
            heading.clear();
        } else if (heading.empty()) {
            heading = line;
            report[heading];
        } else if (colon != std::string::npos) {
            report[heading][line.substr(0, colon)] = line.substr(colon + 2);
        } else {
            ADD_FAILURE() << "neither a heading nor a \"Label: value\" line: " << line;
        }
    }
    return report;
}

// The report's words as a script reads them, in both languages.
struct Words {
    std::string interfacePage, insidePage, classPage, identify;
    std::string text, rectangle, clientSize, style, handle, thread, process, subclassed, className;
    std::string topTitle, topClass, instance, controlId, classPath;
};

const Words english = {"Interface",        "Inside",           "Class",
                       "Identify",         "Text",             "Window rectangle",
                       "Client size",      "Style",            "Handle",
                       "Thread ID",        "Process ID",       "Subclassed",
                       "Class",            "Top-level title",  "Top-level class",
                       "Class and instance", "Control ID",     "Class path"};
const Words russian = {"Интерфейс",
                       "Внутренняя структура",
                       "Класс",
                       "Идентификация",
                       "Текст",
                       "Прямоугольник окна",
                       "Размер клиентской области",
                       "Стиль",
                       "Дескриптор",
                       "ID потока",
                       "ID процесса",
                       "Сабклассировано",
                       "Класс",
                       "Заголовок окна верхнего уровня",
                       "Класс окна верхнего уровня",
                       "Класс и экземпляр",
                       "ID элемента",
                       "Путь классов"};

// What this test reads of the window itself.
std::string RectangleText(HWND window) {
    RECT r = WindowRect(window);
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "), " +
           std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top);
}

struct InstanceCount {
    HWND window;
    std::string className;
    int seen, found;
};

BOOL CALLBACK CountInstances(HWND window, LPARAM lParam) {
    InstanceCount* count = (InstanceCount*)lParam;
    if (ClassOf(window) == count->className) ++count->seen;
    if (window == count->window) count->found = count->seen;
    return count->found == 0;
}

// The class with its number among the windows of its class in the top-level window, as a script
// enumerates them.
std::string ClassAndInstance(HWND window) {
    HWND top = GetAncestor(window, GA_ROOT);
    InstanceCount count = {window, ClassOf(window), ClassOf(top) == ClassOf(window) ? 1 : 0, 0};
    if (window != top) EnumChildWindows(top, CountInstances, (LPARAM)&count);
    return count.className + std::to_string(window == top ? 1 : count.found);
}

std::string ClassPathOf(HWND window) {
    std::string path = ClassOf(window);
    for (HWND w = window; (GetWindowLongA(w, GWL_STYLE) & WS_CHILD) != 0;) {
        w = GetParent(w);
        path = ClassOf(w) + " > " + path;
    }
    return path;
}

std::string StyleNames(const Tvix& tvix) {
    HWND list = tvix.Control(IDC_STYLE_LIST);
    std::vector<std::wstring> items = ListItems(list);
    std::string names;
    for (int i : SelectedItems(list))
        names += (names.empty() ? "" : " | ") + Utf8(items[i]);
    return names;
}

// The deep button is WS_CHILD | WS_VISIBLE and nothing else in the upper half of its style.
const char deepButtonStyleNames[] = "WS_CHILD | WS_CHILDWINDOW | WS_VISIBLE";

void ExpectReportOf(const Report& report, const Words& w, HWND window, DWORD process) {
    const Group& face = report.at(w.interfacePage);
    EXPECT_EQ(WindowText(window), face.at(w.text));
    EXPECT_EQ(RectangleText(window), face.at(w.rectangle));
    RECT client = ClientRect(window);
    EXPECT_EQ(std::to_string(client.right) + " x " + std::to_string(client.bottom),
              face.at(w.clientSize));
    DWORD style = (DWORD)GetWindowLongA(window, GWL_STYLE);
    ASSERT_EQ(0x50000000u, style & 0xffff0000u);
    EXPECT_EQ(HexText(style) + " (" + deepButtonStyleNames + ")", face.at(w.style));

    const Group& inside = report.at(w.insidePage);
    EXPECT_EQ(HandleText(window), inside.at(w.handle));
    EXPECT_EQ(HexText(GetWindowThreadProcessId(window, 0)), inside.at(w.thread));
    EXPECT_EQ(HexText(process), inside.at(w.process));
    EXPECT_EQ(1u, inside.count(w.subclassed));

    EXPECT_EQ(ClassOf(window), report.at(w.classPage).at(w.className));

    const Group& identify = report.at(w.identify);
    HWND top = GetAncestor(window, GA_ROOT);
    EXPECT_EQ(WindowText(top), identify.at(w.topTitle));
    EXPECT_EQ(ClassOf(top), identify.at(w.topClass));
    EXPECT_EQ(ClassAndInstance(window), identify.at(w.instance));
    EXPECT_EQ("Button3", identify.at(w.instance)) << "the third Button of its top-level window";
    EXPECT_EQ(std::to_string(GetDlgCtrlID(window)), identify.at(w.controlId));
    EXPECT_EQ(ClassPathOf(window), identify.at(w.classPath));
    EXPECT_EQ("TvixCopyTop > TvixCopyPanel > TvixCopyPanel > Button", identify.at(w.classPath));
}

HWND WaitForPopupMenu(DWORD process) {
    HWND menu = 0;
    WaitFor([&] {
        menu = FindProcessWindow(process, "#32768");
        return menu && IsWindowVisible(menu);
    });
    return menu;
}

// Picks the first or the last item of the menu that has opened, with the keyboard.
bool PickMenuItem(DWORD process, bool last) {
    if (!WaitForPopupMenu(process)) return false;
    PressKey(last ? VK_UP : VK_DOWN);
    PressKey(VK_RETURN);
    return WaitFor([&] { return !FindProcessWindow(process, "#32768"); });
}

std::wstring WaitForCopy() {
    std::wstring text;
    WaitFor([&] {
        text = ClipboardText();
        return text != marker;
    });
    return text;
}

enum class Trigger { Keys, SystemMenu, ContextMenu };

struct ReportCase {
    const char* name;
    DWORD language;
    bool frozen;
    Trigger trigger;
};

const ReportCase reportCases[] = {
    {"English, spying, Ctrl+Shift+C", 0, false, Trigger::Keys},
    {"Russian, spying, system menu", 1, false, Trigger::SystemMenu},
    {"English, frozen, context menu", 0, true, Trigger::ContextMenu},
    {"Russian, frozen, Ctrl+Shift+C", 1, true, Trigger::Keys},
};

class CopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Start("copy_windows"));
        deep = fixture.Window(CopyDeepButton);
        ASSERT_TRUE(deep);
    }
    void TearDown() override { EXPECT_TRUE(tvix.Close()); }

    bool StartIn(DWORD language) {
        std::vector<SettingValue> settings = FullSettings({Dword("Language", language)});
        return tvix.Start(&settings);
    }
    // Freezes on the target with the Hook button; the cursor then rests on Tvix.
    bool Freeze() {
        HWND hook = tvix.Control(IDC_HOOK);
        std::string spyingLabel = WindowText(hook);
        return PressUntil(hook, [&] { return WindowText(hook) != spyingLabel; });
    }
    void CopyAll(Trigger trigger) {
        switch (trigger) {
        case Trigger::Keys:
            Activate(tvix.Dialog());
            PressKeys({VK_CONTROL, VK_SHIFT, 'C'});
            break;
        case Trigger::SystemMenu:
            Activate(tvix.Dialog());
            PressKeys({VK_MENU, VK_SPACE});
            EXPECT_TRUE(PickMenuItem(tvix.Id(), true)) << "Copy all is the system menu's last";
            break;
        case Trigger::ContextMenu: {
            // On the shown page's background, away from its fields.
            RECT tab = WindowRect(tvix.Control(IDC_TAB));
            Activate(tvix.Dialog());
            RightClickAtSteadily(tab.right - 12, tab.bottom - 12);
            EXPECT_TRUE(PickMenuItem(tvix.Id(), true)) << "Copy all is the context menu's last";
            break;
        }
        }
    }

    Fixture fixture;
    Tvix tvix;
    HWND deep = 0;
};

TEST_F(CopyTest, TheReportHoldsWhatWin32SaysOfTheWindowInEitherLanguageSpyingOrFrozen) {
    for (const ReportCase& c : reportCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartIn(c.language));
        ASSERT_TRUE(SetClipboardText(marker));
        ASSERT_TRUE(SpyOn(tvix, deep));
        if (c.frozen) {
            ASSERT_TRUE(Freeze());
            // Moved while frozen, and refreshed by a move over another window of its process:
            // the report shows where it is now, with another page shown.
            RECT r = WindowRect(deep);
            POINT corner = {r.left, r.top};
            ScreenToClient(GetParent(deep), &corner);
            ASSERT_TRUE(SetWindowPos(deep, 0, corner.x + 7, corner.y + 5, 0, 0,
                                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
            std::string movedX = std::to_string(WindowRect(deep).left);
            ASSERT_TRUE(MoveCursorTo(fixture.Window(CopyFirst)));
            ASSERT_TRUE(WaitForText(tvix, IDC_POS_X, movedX));
            SelectTab(tvix, 2);
            ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetParent(tvix.Control(IDC_CLASS_NAME))); }));
        }
        CopyAll(c.trigger);
        std::string text = Utf8(WaitForCopy());
        ASSERT_NE(Utf8(marker), text) << "nothing was copied";
        Report report = ParseReport(text);
        ExpectReportOf(report, c.language == 1 ? russian : english, deep, fixture.Id());
        if (HasFailure()) ADD_FAILURE() << text;
        ASSERT_TRUE(tvix.Close());
    }
}

TEST_F(CopyTest, ATopLevelWindowIsItsClassesFirstAndHasNoControlId) {
    HWND top = fixture.Window(CopyTop);
    ASSERT_TRUE(StartIn(0));
    ASSERT_TRUE(SetClipboardText(marker));
    RECT r = WindowRect(top);
    // The top-level window's own client area, below its first row of children.
    ASSERT_TRUE(SpyOn(tvix, top, POINT{r.right - 20, r.bottom - 20}));
    CopyAll(Trigger::Keys);
    Report report = ParseReport(Utf8(WaitForCopy()));
    Group identify = report["Identify"];
    EXPECT_EQ("TvixCopyTop1", identify["Class and instance"]);
    EXPECT_EQ("TvixCopyTop", identify["Class path"]);
    EXPECT_EQ("none, a top-level window", identify["Control ID"]);
    EXPECT_EQ("Copy target top", identify["Top-level title"]);
}

TEST_F(CopyTest, CopyTakesOneFieldsValueFromTheKeysTheRightClickAndTheMenuKey) {
    ASSERT_TRUE(StartIn(0));
    ASSERT_TRUE(SpyOn(tvix, deep));
    ASSERT_TRUE(Freeze());
    ASSERT_EQ(deepButtonStyleNames, StyleNames(tvix));

    // Ctrl+C in a read-only field: its whole value.
    ASSERT_TRUE(SetClipboardText(marker));
    SelectTab(tvix, 1);
    ASSERT_TRUE(ClickToFocus(tvix.Control(IDC_HANDLE)));
    PressKeys({VK_CONTROL, 'C'});
    EXPECT_EQ(HandleText(deep), Utf8(WaitForCopy()));

    // A right click on a field of the Class page: its context menu's first item copies it.
    ASSERT_TRUE(SetClipboardText(marker));
    SelectTab(tvix, 2);
    POINT name = CenterOf(tvix.Control(IDC_CLASS_NAME));
    RightClickAtSteadily(name.x, name.y);
    ASSERT_TRUE(PickMenuItem(tvix.Id(), false));
    EXPECT_EQ("Button", Utf8(WaitForCopy()));

    // The context-menu key on the style list (reached with Tab, so that no click changes its
    // selection): the selected flag names as C joins them.
    ASSERT_TRUE(SetClipboardText(marker));
    SelectTab(tvix, 0);
    ASSERT_TRUE(ClickToFocus(tvix.Control(IDC_STYLE_WORD)));
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitFor([&] {
        return FocusOf(tvix.Control(IDC_STYLE_LIST)) == tvix.Control(IDC_STYLE_LIST);
    }));
    PressKey(VK_APPS);
    ASSERT_TRUE(PickMenuItem(tvix.Id(), false));
    EXPECT_EQ(deepButtonStyleNames, Utf8(WaitForCopy()));
    EXPECT_EQ(deepButtonStyleNames, StyleNames(tvix)) << "copying changed no selection";
    EXPECT_EQ(0x50000000u, (DWORD)GetWindowLongA(deep, GWL_STYLE) & 0xffff0000u);
}

TEST_F(CopyTest, AClipboardHeldOpenByAnotherProgramIsReportedAndTheCopyLandsOnRetry) {
    ASSERT_TRUE(StartIn(0));
    ASSERT_TRUE(SpyOn(tvix, deep));
    ASSERT_TRUE(Freeze());
    ASSERT_TRUE(SetClipboardText(marker));

    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retried once free" : "given up");
        ASSERT_TRUE(OpenClipboard(0)) << "this test holds the clipboard open";
        DWORD heldSince = GetTickCount();
        Activate(tvix.Dialog());
        PressKeys({VK_CONTROL, VK_SHIFT, 'C'});
        HWND box = WaitForMessageBox(tvix.Id());
        EXPECT_TRUE(box) << "Tvix says that it could not copy";
        EXPECT_EQ("Another program is holding the clipboard open, so nothing was copied.",
                  MessageBoxText(box));
        EXPECT_TRUE(Answers(tvix.Dialog(), 1000)) << "Tvix keeps answering";
        // Held for a second in all.
        PumpMessages(1000 - std::min<DWORD>(1000, GetTickCount() - heldSince));
        CloseClipboard();
        EXPECT_EQ(marker, ClipboardText()) << "nothing landed while it was held";
        if (box) SendBoundedW(GetDlgItem(box, retry ? IDRETRY : IDCANCEL), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
        if (retry) {
            std::string text = Utf8(WaitForCopy());
            EXPECT_EQ(0u, text.find("Interface\r\n")) << text;
            EXPECT_EQ(HandleText(deep), ParseReport(text)["Inside"]["Handle"]);
            ASSERT_TRUE(SetClipboardText(marker));
        } else {
            PumpMessages(300);
            EXPECT_EQ(marker, ClipboardText()) << "given up: the clipboard is left as it was";
        }
        EXPECT_TRUE(Answers(tvix.Dialog(), 1000));
    }
}

} // namespace
