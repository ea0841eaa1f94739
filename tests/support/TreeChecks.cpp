// The Windows window's checks shared by the 32-bit suite and the 64-bit rig.
#include "TreeChecks.h"
#include "ControlInput.h"
#include "BoundedSend.h"
#include "Keyboard.h"
#include "PagesDriver.h"
#include "RemoteControls.h"
#include "TreeDriver.h"
#include "TvixTexts.h"
#include "Waiting.h"
#include "WindowQueries.h"
#include "res/resource.h"
#include "tests/fixture/TreeProtocol.h"
#include <algorithm>
#include <cstdio>

namespace tvixtest {

namespace {

using namespace treescenario;

std::string Describe(const char* what, HWND expected, HWND got) {
    char text[160];
    std::snprintf(text, sizeof text, "%s: expected %#lx, got %#lx\n", what,
                  (unsigned long)(ULONG_PTR)expected, (unsigned long)(ULONG_PTR)got);
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return text;
}

// Spying again, so that each choice is seen to freeze tracking.
void Unfreeze(const Tvix& tvix) {
    if (tvix.Text(IDC_HOOK) == "&Hook")
        PressUntil(tvix.Control(IDC_HOOK), [&] { return tvix.Text(IDC_HOOK) == "&Unhook"; });
}

} // namespace

bool Targeted(const Tvix& tvix, HWND view, HWND window) {
    return WaitFor([&] {
        return SelectedTreeWindow(view) == window && ShowsWindow(tvix, window) &&
               tvix.Text(IDC_HOOK) == "&Hook";
    });
}

std::string FindEveryWindowAndTargetIt(const Tvix& tvix, HWND treeWindow, const Fixture& fixture) {
    HWND view = GetDlgItem(treeWindow, IDC_TREE_VIEW);
    std::string failures;
    const int roles[] = {Hidden, ZeroSized, MessageOnly, Inner, Owned};
    for (int role : roles) {
        HWND window = fixture.Window(role);
        if (!window) return "the fixture has no window for a role\n";
        DWORD handle = (DWORD)(ULONG_PTR)window;
        char hex[16], prefixed[16], decimal[16];
        std::snprintf(hex, sizeof hex, "%lx", (unsigned long)handle);
        std::snprintf(prefixed, sizeof prefixed, "0x%lX", (unsigned long)handle);
        std::snprintf(decimal, sizeof decimal, "%lu", (unsigned long)handle);
        // A part from the middle of the text and the class in another case.
        const std::string text = texts[role];
        const std::string queries[] = {hex, prefixed, decimal, Lower(text.substr(5)),
                                       Lower(classes[role])};
        for (const std::string& query : queries) {
            Unfreeze(tvix);
            FindInTree(treeWindow, query);
            if (!Targeted(tvix, view, window))
                failures += "\"" + query + "\" did not make " + text + " the target\n";
        }
    }
    FindInTree(treeWindow, "no window has this text");
    if (!WaitFor([&] {
            return WindowText(GetDlgItem(treeWindow, IDC_TREE_STATUS))
                       .find("No window matches") == 0;
        }))
        failures += "no word that nothing matched: \"" +
                    WindowText(GetDlgItem(treeWindow, IDC_TREE_STATUS)) + "\"\n";
    return failures;
}

std::string MoveAlongTheHierarchy(const Tvix& tvix, HWND treeWindow, const Fixture& fixture) {
    HWND view = GetDlgItem(treeWindow, IDC_TREE_VIEW);
    HWND middle = fixture.Window(Middle), owned = fixture.Window(Owned);
    struct Case {
        const char* what;
        HWND from;
        WORD key;
        HWND expected;
    };
    const Case cases[] = {
        {"Left: the parent", middle, VK_LEFT, GetAncestor(middle, GA_PARENT)},
        {"Right: the first child", middle, VK_RIGHT, GetWindow(middle, GW_CHILD)},
        {"Up: the previous neighbour", middle, VK_UP, GetWindow(middle, GW_HWNDPREV)},
        {"Down: the next neighbour", middle, VK_DOWN, GetWindow(middle, GW_HWNDNEXT)},
        {"O: the owner", owned, 'O', GetWindow(owned, GW_OWNER)},
    };
    std::string failures;
    for (const Case& c : cases) {
        if (!c.expected) {
            failures += std::string(c.what) + ": Win32 names no window\n";
            continue;
        }
        char query[16];
        std::snprintf(query, sizeof query, "%lx", (unsigned long)(ULONG_PTR)c.from);
        FindInTree(treeWindow, query);
        if (!Targeted(tvix, view, c.from)) {
            failures += std::string(c.what) + ": the start was not chosen\n";
            continue;
        }
        if (!FocusTreeView(treeWindow)) {
            failures += std::string(c.what) + ": Tab did not reach the tree\n";
            continue;
        }
        PressKey(c.key);
        if (!Targeted(tvix, view, c.expected))
            failures += Describe(c.what, c.expected, SelectedTreeWindow(view));
    }
    // A child has no owner: the target stays and the window says why.
    FindInTree(treeWindow, texts[Middle]);
    if (Targeted(tvix, view, middle) && FocusTreeView(treeWindow)) {
        PressKey('O');
        if (!WaitFor([&] {
                return WindowText(GetDlgItem(treeWindow, IDC_TREE_STATUS)) ==
                       "The window has no owner.";
            }) ||
            !ShowsWindow(tvix, middle))
            failures += "Owner of a child did not stay on it and say so\n";
    }
    return failures;
}

bool HasLineWithText(HWND view, HWND window, const std::string& text) {
    TreeLine line = LineOf(view, window);
    return line.item && line.text.find(std::wstring(text.begin(), text.end())) != std::wstring::npos;
}

bool Drawn(const std::vector<COLORREF>& colours, int systemColour) {
    return std::find(colours.begin(), colours.end(), GetSysColor(systemColour)) != colours.end();
}

std::string ShowLiveChangesInPlace(HWND treeWindow, const Fixture& fixture) {
    HWND view = GetDlgItem(treeWindow, IDC_TREE_VIEW);
    std::string failures;
    for (int kind : {0, 1}) {
        const std::string what = kind ? "a child: " : "a top-level window: ";
        if (kind == 1) {
            // The child's level is read once its node is open.
            FindInTree(treeWindow, texts[Middle]);
            if (!WaitFor([&] { return SelectedTreeWindow(view) == fixture.Window(Middle); }))
                return failures + what + "its parent's node did not open\n";
        }
        HWND live = (HWND)fixture.Command(CreateLive, kind);
        if (!live) return failures + what + "not made\n";
        if (!WaitFor([&] { return HasLineWithText(view, live, texts[Live]); }))
            failures += what + "made, not found\n";
        fixture.Command(RenameLive);
        if (!WaitFor([&] { return HasLineWithText(view, live, renamedText); }))
            failures += what + "renamed, not seen\n";
        fixture.Command(HideLive);
        SendBoundedW(view, TVM_ENSUREVISIBLE, 0, (LPARAM)LineOf(view, live).item);
        if (!WaitFor([&] {
                std::vector<COLORREF> colours = LineColours(view, LineOf(view, live).item);
                return Drawn(colours, COLOR_GRAYTEXT) && !Drawn(colours, COLOR_WINDOWTEXT);
            }))
            failures += what + "hidden, not dimmed\n";
        fixture.Command(DestroyLive);
        if (!WaitFor([&] { return LineOf(view, live).item == 0; }))
            failures += what + "destroyed, still there\n";
    }
    return failures;
}

} // namespace tvixtest
