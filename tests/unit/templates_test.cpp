// The dialog templates, icon and manifest compiled into Tvix.exe, read back from its resources
// and, for the manifest, as Windows reads it.
#include "res/resource.h"
#include "tests/support/Paths.h"
#include <algorithm>
#include <map>
#include <set>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One dialog item, used both for what the reader finds and for what the table expects. The table
// fills it by position, so the field order must stay as the rows have it. Positions and sizes are
// in dialog units, not pixels.
struct Control {
    int id;
    std::string className;
    std::string text;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
};

// The zero defaults matter twice: the font fields keep them when a template has no font block, and
// Dialog returns a wholly empty one when the resource is missing.
struct Template {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, fontName;
    WORD pointSize = 0, weight = 0;
    BYTE italic = 0, charset = 0;
    std::vector<Control> controls;
};

// Reads a DLGTEMPLATEEX: header, font, then the items, each aligned on a DWORD.
class TemplateReader {
  public:
    // The start is kept beside the moving position because alignment is counted from the beginning
    // of the template. The data is not copied, so the module must stay loaded while the reader
    // works.
    explicit TemplateReader(const BYTE* data) : base_(data), at_(data) {}

    // Reads strictly forward: each helper moves at_ past what it took, so the order of the calls
    // is the layout of the format. Even a value nobody wants has to be read, or all that follows
    // it shifts. The data must be a complete extended template.
    Template Read() {
        Template t;
        EXPECT_EQ(1, Word());      // dlgVer
        EXPECT_EQ(0xFFFF, Word()); // signature of the extended form
        Dword();                   // helpID
        t.exStyle = Dword();
        t.style = Dword();
        // The item count comes in the header, well before the items, so it is held until the
        // caption and the font are behind.
        WORD count = Word();
        // The comma operator runs these reads from left to right; as arguments of one call their
        // order would not be fixed. The casts bring back the sign of coordinates stored as plain
        // words.
        t.x = (short)Word(), t.y = (short)Word(), t.cx = (short)Word(), t.cy = (short)Word();
        // An absent menu is a single zero word, which reads as an empty string. A menu given by
        // ordinal would come back as "#ordinal" and fail the check.
        EXPECT_EQ("", NameOrOrdinal()); // menu
        EXPECT_EQ("", NameOrOrdinal()); // class
        t.caption = String();
        // The font block exists only when the style asks for it. Reading it without that would
        // swallow the start of the first item.
        if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
            t.pointSize = Word();
            t.weight = Word();
            t.italic = *at_++;
            t.charset = *at_++;
            t.fontName = String();
        }
        for (WORD i = 0; i < count; ++i) {
            // The strings and extra data before an item have any length, so the gap is skipped
            // here, before each item, and not after the last one.
            Align();
            Control c;
            Dword(); // helpID
            c.exStyle = Dword();
            c.style = Dword();
            c.x = (short)Word(), c.y = (short)Word(), c.cx = (short)Word(), c.cy = (short)Word();
            // The extended form stores the identifier in 32 bits, where the older one has 16.
            c.id = (int)Dword();
            c.className = NameOrOrdinal();
            c.text = NameOrOrdinal();
            // Creation data for the control follows, its length given in bytes. It is skipped
            // unread, and the next Align starts from its end.
            WORD extra = Word();
            at_ += extra;
            t.controls.push_back(c);
        }
        return t;
    }

  private:
    // Copied with memcpy because at_ is only a byte pointer, and a cast would assume an alignment
    // and a type that it does not promise.
    WORD Word() {
        WORD w;
        memcpy(&w, at_, 2);
        at_ += 2;
        return w;
    }
    DWORD Dword() {
        DWORD d;
        memcpy(&d, at_, 4);
        at_ += 4;
        return d;
    }
    // Rounds the offset from the start up to a multiple of four: 70 becomes 73 & ~3 = 72, while 72
    // becomes 75 & ~3 = 72 and stays.
    void Align() { at_ = base_ + ((at_ - base_ + 3) & ~3); }
    // Takes UTF-16 units up to the zero word and consumes that word too, so at_ ends on the next
    // field even for an empty string.
    std::string String() {
        std::wstring w;
        for (WORD c; (c = Word()) != 0;)
            w += (wchar_t)c;
        // Each unit is cut down to one char. This keeps ASCII text as it is, which is enough for
        // the captions and labels in the table.
        return std::string(w.begin(), w.end());
    }
    // Predefined classes are stored as ordinals.
    std::string NameOrOrdinal() {
        // Only a look ahead: if this word is not the ordinal mark it is the first character of a
        // string, and String must still find it there.
        WORD first;
        memcpy(&first, at_, 2);
        if (first != 0xFFFF) return String();
        at_ += 2;
        // The word after the mark is the ordinal itself. One that is not listed gives a name that
        // no row of the table has, so the comparison fails instead of passing unnoticed.
        switch (Word()) {
        case 0x80: return "Button";
        case 0x81: return "Edit";
        case 0x82: return "Static";
        case 0x83: return "ListBox";
        case 0x84: return "ScrollBar";
        case 0x85: return "ComboBox";
        default: return "#ordinal";
        }
    }
    const BYTE* base_;
    const BYTE* at_;
};

// Holds Tvix.exe open for one test at a time. The pointers that Resource returns lead into the
// loaded module and end with it in TearDown, while a Template owns copies of its strings.
class TvixResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // Loaded as data, the program is only mapped for its resources: none of its code runs and
        // its imports are not resolved.
        module_ = LoadLibraryExA(tvixtest::TvixExePath().c_str(), 0, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module_);
    }
    void TearDown() override { FreeLibrary(module_); }

    // Returns null when the resource is not found and then leaves size untouched, which is why
    // callers start it at 0. Language 1033 is US English.
    const BYTE* Resource(LPCSTR type, LPCSTR name, DWORD* size = nullptr, WORD language = 1033) {
        HRSRC found = FindResourceExA(module_, type, name, language);
        if (!found) return nullptr;
        if (size) *size = SizeofResource(module_, found);
        // A locked resource needs no unlocking or freeing; it lives as long as the module.
        return static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
    }

    // A missing template is reported here without ending the test. The caller gets an empty
    // Template, so its own comparisons fail too but nothing reads through a null pointer.
    Template Dialog(int id) {
        const BYTE* data = Resource((LPCSTR)RT_DIALOG, MAKEINTRESOURCEA(id));
        EXPECT_TRUE(data) << "template " << id;
        return data ? TemplateReader(data).Read() : Template();
    }

    HMODULE module_ = 0;
};

constexpr DWORD CV = WS_CHILD | WS_VISIBLE;
// The table compares whole style values, so each bit counts: the four UDS flags are 2, 4, 0x20 and
// 0x80, which with CV (0x50000000) make 0x500000A6.
constexpr DWORD UPDOWN = CV | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
constexpr DWORD CE = WS_EX_CLIENTEDGE;
constexpr DWORD READONLY_EDIT = CV | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;
// Built on READONLY_EDIT, so a change to that constant also changes what is expected of the
// multi-line fields.
constexpr DWORD MULTI_READONLY = READONLY_EDIT | ES_MULTILINE;
constexpr DWORD LIST =
    CV | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
// DS_CONTROL makes a page work as a part of the dialog around it, with tabbing passing through its
// controls. DS_SETFONT and DS_FIXEDSYS together are the value of DS_SHELLFONT.
constexpr DWORD PAGE_STYLE =
    WS_CHILD | WS_VISIBLE | WS_SYSMENU | DS_CONTROL | DS_SETFONT | DS_FIXEDSYS;

// What differs from one template to another. Point size, weight, italic and character set are the
// same for all of them, so the test checks those against constants instead.
struct ExpectedTemplate {
    int id;
    DWORD style, exStyle;
    short x, y, cx, cy;
    const char* caption;
    const char* font;
    std::vector<Control> controls;
};

// The control identifiers are written out as numbers, not taken from res/resource.h: the table
// pins the templates, so a control renumbered in both the header and the .rc file fails here.
const ExpectedTemplate expectedTemplates[] = {
    {IDD_MAIN,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     WS_EX_CONTEXTHELP,
     0,
     0,
     298,
     282,
     "Tarvix",
     "MS Sans Serif",
     {{1109, "Button", "&Hook", 7, 224, 50, 14, CV | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
      {1110, "Button", "&Panel", 67, 224, 50, 14, CV | BS_PUSHBUTTON | WS_TABSTOP, 0},
      {1111, "Button", "&Options", 127, 224, 50, 14, CV | BS_PUSHBUTTON | WS_TABSTOP, 0},
      {1112, "Button", "E&xit", 185, 224, 50, 14, CV | BS_PUSHBUTTON | WS_TABSTOP, 0},
      {1201, "Button", "Minimize", 7, 244, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1202, "Button", "Maximize", 7, 263, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1203, "Button", "Restore", 67, 244, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1204, "Button", "Topmost", 67, 263, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1205, "Button", "Close", 127, 244, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1206, "Button", "Close (menu)", 127, 263, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1207, "Button", "Enable", 185, 244, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1208, "Button", "Visible", 185, 263, 50, 14, CV | BS_PUSHBUTTON | BS_PUSHLIKE, 0},
      {1001, "SysTabControl32", "", 7, 7, 227, 210, CV | WS_TABSTOP, 0},
      {1113, "Button", "&Windows", 243, 12, 50, 14, CV | BS_PUSHBUTTON | WS_TABSTOP, 0},
      {1114, "Button", "&Messages", 243, 30, 50, 14, CV | BS_PUSHBUTTON | WS_TABSTOP, 0}}},
    {IDD_WINDOW_TREE,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
         DS_SHELLFONT,
     0,
     0,
     0,
     260,
     250,
     "Windows",
     "MS Shell Dlg",
     {{7001, "Static", "&Find:", 5, 7, 40, 8, CV | SS_LEFT, 0},
      {7002, "Edit", "", 48, 5, 207, 12, CV | ES_AUTOHSCROLL | WS_TABSTOP, CE},
      {7003, "Button", "&Hide hidden windows", 5, 21, 120, 10,
       CV | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
      {7004, "Static", "", 128, 22, 127, 8, CV | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0},
      {7005, "SysTreeView32", "", 5, 35, 250, 210,
       CV | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
           TVS_DISABLEDRAGDROP,
       CE}}},
    {IDD_OPTIONS,
     WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
     WS_EX_DLGMODALFRAME,
     0,
     0,
     166,
     155,
     "Options",
     "MS Sans Serif",
     {{2020, "Button", "Spy", 6, 3, 153, 51, CV | BS_GROUPBOX, 0},
      {2021, "Static", "Hot key", 9, 13, 60, 8, CV | SS_LEFT, 0},
      {2022, "msctls_hotkey32", "", 73, 11, 80, 13, CV | WS_TABSTOP, CE},
      {2023, "Button", "Show select frame", 9, 25, 120, 10, CV | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
      {2024, "Button", "Spy yourself", 9, 39, 110, 10, CV | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
      {2025, "Button", "Digits out", 5, 57, 153, 40, CV | BS_GROUPBOX, 0},
      // The radio buttons are wide enough for "Шестнадцатиричная" (label_fit_test).
      {2026, "Button", "Decimal", 9, 70, 140, 10, CV | BS_AUTORADIOBUTTON | WS_TABSTOP, 0},
      {2027, "Button", "Hexadecimal", 9, 83, 140, 10, CV | BS_AUTORADIOBUTTON | WS_TABSTOP, 0},
      {2028, "Button", "Interface", 5, 101, 153, 27, CV | BS_GROUPBOX, 0},
      {2029, "Static", "Language", 9, 113, 60, 8, CV | SS_LEFT, 0},
      {2030, "ComboBox", "", 73, 110, 80, 120, CV | CBS_DROPDOWNLIST | WS_TABSTOP, 0},
      {2031, "Button", "OK", 11, 133, 47, 15, CV | BS_DEFPUSHBUTTON | BS_NOTIFY, 0},
      {2033, "Button", "Cancel", 61, 133, 47, 15, CV | BS_PUSHBUTTON, 0},
      {2032, "Button", "Apply", 111, 133, 47, 15, CV | BS_PUSHBUTTON | WS_DISABLED, 0}}},
    {IDD_PAGE_INTERFACE,
     PAGE_STYLE,
     0,
     10,
     20,
     220,
     193,
     "",
     "MS Shell Dlg",
     {{3019, "Button", "Information about the window interface", 3, 3, 214, 187, CV | BS_GROUPBOX,
       0},
      {3001, "Static", "Window text:", 5, 16, 75, 8, CV | SS_RIGHT, 0},
      {3002, "Edit", "", 83, 14, 131, 12, CV | ES_MULTILINE | ES_AUTOHSCROLL | WS_TABSTOP, CE},
      {3020, "Static", "Window size:", 4, 31, 75, 8, CV | SS_RIGHT, 0},
      {3004, "Edit", "", 97, 30, 51, 12, CV | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, CE},
      {3005, "Static", "V:", 149, 31, 10, 8, CV | SS_RIGHT, 0},
      {3006, "Edit", "", 162, 30, 51, 12, CV | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, CE},
      {3021, "Static", "H:", 82, 32, 10, 8, CV | SS_RIGHT, 0},
      {3007, "msctls_updown32", "", 138, 29, 10, 14, UPDOWN, 0},
      {3008, "msctls_updown32", "", 203, 28, 10, 14, UPDOWN, 0},
      {5009, "Static", "X:", 82, 46, 10, 8, CV | SS_RIGHT, 0},
      {5010, "Static", "Y:", 149, 46, 10, 8, CV | SS_RIGHT, 0},
      {5007, "Edit", "", 97, 44, 51, 12, CV | ES_AUTOHSCROLL | WS_TABSTOP, CE},
      {5006, "Edit", "", 162, 44, 51, 12, CV | ES_AUTOHSCROLL | WS_TABSTOP, CE},
      {3013, "msctls_updown32", "", 138, 45, 10, 14, UPDOWN, 0},
      {3014, "msctls_updown32", "", 203, 44, 11, 14, UPDOWN, 0},
      {3022, "Static", "Client area:", 4, 60, 75, 8, CV | SS_RIGHT, 0},
      {3009, "Edit", "", 97, 59, 51, 12, MULTI_READONLY | ES_NUMBER, CE},
      {3010, "Static", "V:", 149, 61, 10, 8, CV | SS_RIGHT, 0},
      {3011, "Edit", "", 162, 59, 51, 12, MULTI_READONLY | ES_NUMBER, CE},
      {3012, "Static", "H:", 82, 61, 10, 8, CV | SS_RIGHT, 0},
      {3017, "Static", "Window styles:", 8, 73, 96, 8, CV | SS_LEFT, 0},
      {3018, "Static", "Extended window styles:", 117, 73, 96, 8, CV | SS_LEFT, 0},
      {5011, "Edit", "", 8, 83, 96, 12, READONLY_EDIT, CE},
      {3015, "ListBox", "", 8, 97, 96, 90, LIST, CE},
      {5012, "Edit", "", 117, 83, 96, 12, READONLY_EDIT, CE},
      {3016, "ListBox", "", 117, 97, 96, 90, LIST, CE}}},
    {IDD_PAGE_INSIDE,
     PAGE_STYLE,
     0,
     10,
     20,
     220,
     193,
     "",
     "MS Shell Dlg",
     {{4001, "Button", "Inside window information", 3, 3, 214, 187, CV | BS_GROUPBOX, 0},
      {4010, "Static", "Handle:", 5, 17, 75, 8, CV | SS_RIGHT, 0},
      {4011, "Edit", "", 83, 15, 131, 12, READONLY_EDIT, CE},
      {4012, "Static", "Window procedure:", 5, 33, 75, 8, CV | SS_RIGHT, 0},
      {4013, "Edit", "", 83, 31, 131, 12, READONLY_EDIT, CE},
      {4008, "Static", "Thread ID:", 5, 50, 75, 8, CV | SS_RIGHT, 0},
      {4009, "Edit", "", 83, 48, 131, 12, READONLY_EDIT, CE},
      {4006, "Static", "Process ID:", 5, 68, 75, 8, CV | SS_RIGHT, 0},
      {4007, "Edit", "", 83, 65, 131, 12, READONLY_EDIT, CE},
      {4002, "Static", "GWL_USERDATA:", 5, 83, 75, 8, CV | SS_RIGHT, 0},
      {4003, "Edit", "", 83, 81, 131, 12, CV | ES_MULTILINE | ES_AUTOHSCROLL | WS_TABSTOP, CE},
      // Two lines high where the label wraps ("Extra window memory:", "Размер данных окна:").
      {4004, "Static", "Extra window memory:", 5, 100, 75, 16, CV | SS_RIGHT, 0},
      {4005, "Edit", "", 83, 98, 131, 12, MULTI_READONLY, CE},
      {5016, "Static", "Extra memory size:", 5, 116, 75, 16, CV | SS_RIGHT, 0},
      {5017, "Edit", "", 83, 114, 131, 12, MULTI_READONLY, CE},
      {5024, "Button", "Window is subclassed:", 5, 151, 87, 9, CV | BS_3STATE | BS_LEFTTEXT, 0},
      {5027, "Edit", "", 83, 131, 131, 12, MULTI_READONLY, CE},
      {5026, "Static", "Color under cursor:", 7, 133, 75, 8, CV | SS_RIGHT, 0}}},
    {IDD_PAGE_CLASS,
     PAGE_STYLE,
     0,
     10,
     20,
     220,
     193,
     "",
     "MS Shell Dlg",
     {{5003, "Button", "Current window class information", 3, 3, 214, 187, CV | BS_GROUPBOX, 0},
      {5001, "Static", "Class name:", 5, 16, 75, 8, CV | SS_RIGHT, 0},
      {5002, "Edit", "", 83, 15, 131, 12, READONLY_EDIT, CE},
      {5014, "Edit", "", 83, 31, 131, 12, READONLY_EDIT, CE},
      // Two lines high where the Russian label wraps ("Екстра данные класса:").
      {5015, "Static", "Extra class memory:", 5, 33, 75, 16, CV | SS_RIGHT, 0},
      {5018, "Edit", "", 83, 48, 131, 12, READONLY_EDIT, CE},
      {5019, "Static", "Extra memory size:", 5, 50, 75, 16, CV | SS_RIGHT, 0},
      {5020, "Static", "Class styles:", 5, 67, 75, 8, CV | SS_RIGHT, 0},
      {5021, "Edit", "", 83, 65, 131, 12, READONLY_EDIT, CE},
      {5022, "ListBox", "", 83, 81, 131, 100, LIST, CE}}},
};

// Compares by position, so moving a control within the .rc file fails here even when its own
// values are unchanged. A deliberate change to a dialog needs the same change in the table.
TEST_F(TvixResources, EveryDialogTemplateIsExactlyAsDesigned) {
    for (const ExpectedTemplate& e : expectedTemplates) {
        // Puts the template's number into each failure message below; the trace in the inner loop
        // adds the control's number to it.
        SCOPED_TRACE(e.id);
        Template t = Dialog(e.id);
        EXPECT_EQ(e.style, t.style);
        EXPECT_EQ(e.exStyle, t.exStyle);
        EXPECT_EQ(e.x, t.x);
        EXPECT_EQ(e.y, t.y);
        EXPECT_EQ(e.cx, t.cx);
        EXPECT_EQ(e.cy, t.cy);
        EXPECT_EQ(e.caption, t.caption);
        EXPECT_EQ(e.font, t.fontName);
        // The last of these four, character set 1, is DEFAULT_CHARSET.
        EXPECT_EQ(8, t.pointSize);
        EXPECT_EQ(0, t.weight);
        EXPECT_EQ(0, t.italic);
        EXPECT_EQ(1, t.charset);
        // Must stop the test when it fails: the loop below indexes both lists by the expected
        // count.
        ASSERT_EQ(e.controls.size(), t.controls.size());
        for (size_t i = 0; i < e.controls.size(); ++i) {
            const Control& want = e.controls[i];
            const Control& got = t.controls[i];
            SCOPED_TRACE(want.id);
            EXPECT_EQ(want.id, got.id); // template order is tab order
            // Window class names are not case-sensitive; the resource compiler writes them in
            // capitals.
            EXPECT_EQ(0, lstrcmpiA(want.className.c_str(), got.className.c_str())) << got.className;
            EXPECT_EQ(want.text, got.text);
            EXPECT_EQ(want.x, got.x);
            EXPECT_EQ(want.y, got.y);
            EXPECT_EQ(want.cx, got.cx);
            EXPECT_EQ(want.cy, got.cy);
            EXPECT_EQ(want.style, got.style);
            EXPECT_EQ(want.exStyle, got.exStyle);
        }
    }
}

// Called once for each name. For a resource named by number the pointer is that number itself, so
// it is converted and never dereferenced.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    reinterpret_cast<std::vector<int>*>(list)->push_back((int)(ULONG_PTR)name);
    // Going on until the names run out; FALSE would end the listing after this one.
    return TRUE;
}

TEST_F(TvixResources, TemplatesComeInTheirOrderAndHaveNoWindowSelector) {
    std::vector<int> ids;
    EnumResourceNamesA(module_, (LPCSTR)RT_DIALOG, CollectName, (LONG_PTR)&ids);
    std::vector<int> expected = {IDD_OPTIONS, IDD_MAIN, IDD_PAGE_INTERFACE, IDD_PAGE_INSIDE,
                                 IDD_PAGE_CLASS, IDD_PAGE_PROCESS, IDD_WINDOW_TREE, IDD_MESSAGES};
    EXPECT_EQ(expected, ids); // resources are listed by ascending identifier
    // Neither a window selector (1209) nor its label (1200).
    for (const Control& c : Dialog(IDD_MAIN).controls) {
        EXPECT_NE(1200, c.id);
        EXPECT_NE(1209, c.id);
    }
}

// The icon holds its own picture at each size that the caption, the taskbar, Alt+Tab and Explorer
// ask for at 100 to 200 %, so that Windows never scales one: 32 bits with alpha, the largest
// compressed; and at each size Windows picks the image of exactly that size.
TEST_F(TvixResources, IconHasAnImageOfEverySizeWindowsAsksFor) {
    DWORD size = 0;
    const BYTE* group = Resource((LPCSTR)RT_GROUP_ICON, MAKEINTRESOURCEA(IDI_TVIX), &size);
    ASSERT_TRUE(group);
    // GRPICONDIR: reserved, type 1, count; then 14-byte entries (a side of 0 means 256).
    WORD count;
    memcpy(&count, group + 4, 2);
    std::map<int, WORD> imageOfSide;
    for (WORD i = 0; i < count; ++i) {
        const BYTE* entry = group + 6 + 14 * i;
        int side = entry[0] ? entry[0] : 256;
        EXPECT_EQ(entry[0], entry[1]) << "square";
        WORD bits, imageId;
        memcpy(&bits, entry + 6, 2);
        memcpy(&imageId, entry + 12, 2);
        EXPECT_EQ(32, bits) << side;
        imageOfSide[side] = imageId;
    }
    for (int side : {16, 20, 24, 32, 40, 48, 64, 256}) {
        SCOPED_TRACE(side);
        ASSERT_EQ(1u, imageOfSide.count(side));
        EXPECT_EQ(imageOfSide[side],
                  LookupIconIdFromDirectoryEx((PBYTE)group, TRUE, side, side, LR_DEFAULTCOLOR));
        DWORD imageSize = 0;
        const BYTE* image =
            Resource((LPCSTR)RT_ICON, MAKEINTRESOURCEA(imageOfSide[side]), &imageSize);
        ASSERT_TRUE(image);
        if (side == 256) {
            ASSERT_GT(imageSize, 24u);
            EXPECT_EQ(0, memcmp(image, "\x89PNG", 4));
            EXPECT_EQ(256, (image[16] << 24) | (image[17] << 16) | (image[18] << 8) | image[19]);
            continue;
        }
        BITMAPINFOHEADER header;
        memcpy(&header, image, sizeof header);
        EXPECT_EQ(side, header.biWidth);
        EXPECT_EQ(2 * side, header.biHeight); // colour and mask
        ASSERT_EQ(32, header.biBitCount);
        // A picture: several colours, transparent round it and opaque within.
        const BYTE* pixels = image + header.biSize;
        std::set<DWORD> colours;
        int clear = 0, opaque = 0;
        for (int i = 0; i < side * side; ++i) {
            DWORD bgra;
            memcpy(&bgra, pixels + 4 * i, 4);
            colours.insert(bgra);
            clear += (bgra >> 24) == 0;
            opaque += (bgra >> 24) == 255;
        }
        EXPECT_GE(colours.size(), 5u);
        EXPECT_GT(clear, 0);
        EXPECT_GT(opaque, side * side / 3);
    }
}

// Checks the manifest as plain text. The fragments must match to the character, so other spacing
// or another order of attributes fails even though the XML would mean the same.
TEST_F(TvixResources, ManifestAsksForCommonControls6AndSaysWhatTvixIs) {
    DWORD size = 0;
    // Type 24 is RT_MANIFEST, and 1 is the name under which Windows looks for the manifest of a
    // program.
    const BYTE* data = Resource(MAKEINTRESOURCEA(24), MAKEINTRESOURCEA(1), &size);
    ASSERT_TRUE(data);
    // The length is passed because resource data has no terminating zero.
    std::string manifest(reinterpret_cast<const char*>(data), size);
    const char* expected[] = {
        "<assemblyIdentity version=\"1.0.0.0\" processorArchitecture=\"X86\" name=\"Tvix\" "
        "type=\"win32\"/>",
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
        "processorArchitecture=\"X86\" "
        "publicKeyToken=\"6595b64144ccf1df\" language=\"*\"",
    };
    for (const char* part : expected)
        EXPECT_NE(std::string::npos, manifest.find(part)) << part;

    const std::string open = "<description>", close = "</description>";
    size_t start = manifest.find(open);
    // Without the opening tag, adding its length to npos would wrap round to a small, wrong
    // position, so the test stops here.
    ASSERT_NE(std::string::npos, start);
    start += open.size();
    // The second argument of substr is a length, hence the subtraction: only what stands between
    // the two tags is taken.
    std::string description = manifest.substr(start, manifest.find(close, start) - start);
    EXPECT_NE(std::string::npos, description.find("window spy")) << description;
    EXPECT_EQ(std::string::npos, manifest.find("Your application description here"));
}

// The manifest as Windows reads it: an activation context made from Tvix.exe's resource.
class TvixActivationContext : public ::testing::Test {
  protected:
    // Builds the context from the file without activating it, so the test's own process keeps its
    // settings and the queries have to name the context.
    void SetUp() override {
        std::string path = tvixtest::TvixExePath();
        std::wstring widePath(path.begin(), path.end());
        ACTCTXW request = {};
        request.cbSize = sizeof request;
        // Fields outside the basic ones are read only if their flag is set; without this one the
        // resource name would be ignored.
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = widePath.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        // Failure is INVALID_HANDLE_VALUE, not null, so a plain truth test of the handle would
        // take it for success.
        context_ = CreateActCtxW(&request);
        ASSERT_NE(INVALID_HANDLE_VALUE, context_) << GetLastError();
    }
    void TearDown() override {
        // TearDown runs even after the assertion in SetUp has failed, when there is no context to
        // release.
        if (context_ != INVALID_HANDLE_VALUE) ReleaseActCtx(context_);
    }

    // A failed query, such as for a setting that the manifest lacks, gives an empty string, which
    // then differs from what the test expects.
    std::wstring Setting(const wchar_t* nameSpace, const wchar_t* name) const {
        wchar_t value[256] = L"";
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, context_, nameSpace, name, value, 256, &written)) return L"";
        return value;
    }

    // Returns exactly the bytes that Windows wrote, or none if the query failed, for instance
    // because 4096 bytes were too few. Callers check the size before they read.
    std::vector<BYTE> Information(ULONG infoClass) const {
        std::vector<BYTE> buffer(4096);
        SIZE_T written = 0;
        if (!QueryActCtxW(0, context_, nullptr, infoClass, buffer.data(), buffer.size(), &written))
            return {};
        // Cut to the real length, since the compatibility test works out the layout from it.
        buffer.resize(written);
        return buffer;
    }

    HANDLE context_ = INVALID_HANDLE_VALUE;
};

// Gives lower-case digits, so the identifiers to compare with must be in lower case too.
std::string GuidText(const GUID& g) {
    // Two braces, 32 digits and four hyphens are 38 characters, and 39 with the terminating zero.
    char text[40];
    wsprintfA(text, "{%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", g.Data1, g.Data2,
              g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
              g.Data4[6], g.Data4[7]);
    return text;
}

TEST_F(TvixActivationContext, DeclaresPerMonitorV2AwarenessWithTheOlderFormAsFallback) {
    // Windows 10 1703 on takes the first form it knows of the list; 8.1 and older read dpiAware.
    EXPECT_EQ(L"PerMonitorV2, PerMonitor",
              Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"));
    // Windows 8.1 takes the "/pm" as per-monitor awareness, while Vista to 8 see only "true" and
    // scale for the system's DPI.
    EXPECT_EQ(L"true/pm",
              Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"));
}

TEST_F(TvixActivationContext, SupportsWindowsVistaTo11AndRunsAsTheUser) {
    std::vector<BYTE> info = Information(CompatibilityInformationInActivationContext);
    // The count must be there before it is copied; an empty result from a failed query stops here.
    ASSERT_GE(info.size(), sizeof(DWORD));
    DWORD count;
    memcpy(&count, info.data(), sizeof count);
    // Windows 10 1903 on adds a 64-bit field to each element, which then start 8-aligned.
    size_t offset = sizeof(DWORD), stride = sizeof(COMPATIBILITY_CONTEXT_ELEMENT);
    if (count && info.size() == 8 + count * 32) offset = 8, stride = 32;
    // Besides confirming the layout, this keeps the loop below within the buffer.
    ASSERT_EQ(offset + count * stride, info.size());
    std::vector<std::string> systems;
    for (DWORD i = 0; i < count; ++i) {
        COMPATIBILITY_CONTEXT_ELEMENT element;
        // Copied out because an element that starts at offset 4 may not have the alignment its
        // type wants.
        memcpy(&element, info.data() + offset + i * stride, sizeof element);
        // Elements of another kind are not skipped: one in the manifest would fail here and also
        // lengthen the list compared below.
        EXPECT_EQ(ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS, element.Type);
        systems.push_back(GuidText(element.Id));
    }
    const std::vector<std::string> expected = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}", // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // 10 and 11
    };
    // Order and number count as well, so an entry for a further system has to be added at the same
    // place in both lists.
    EXPECT_EQ(expected, systems);

    info = Information(RunlevelInformationInActivationContext);
    // This answer is a single fixed structure, so its size must match exactly before it is copied.
    ASSERT_EQ(sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION), info.size());
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel;
    memcpy(&runLevel, info.data(), sizeof runLevel);
    // As invoker means that the program starts with the rights of whoever runs it and asks for no
    // elevation.
    EXPECT_EQ(ACTCTX_RUN_LEVEL_AS_INVOKER, runLevel.RunLevel);
    EXPECT_EQ(0u, runLevel.UiAccess);
}

} // namespace
