// How a script names a window: its class with its instance number among the windows of that class
// in its top-level window, in enumeration order, and the path of class names down to it; on a
// table of nested and sibling windows of the same and of different classes.
#include "report/WindowIdentity.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int none = -1;

struct Node {
    int parent; // index of the parent in the table, none for a top-level window
    int owner;  // for a top-level window: index of its owner, or none
    const wchar_t* className;
    bool visible;
    int instance;
    const wchar_t* path;
};

// In creation order, which is the order in which Windows enumerates siblings.
const Node nodes[] = {
    /* 0 */ {none, none, L"TvixIdBox", true, 1, L"TvixIdBox"},
    /* 1 */ {0, none, L"Button", true, 1, L"TvixIdBox > Button"},
    // The same class as its top-level window: the top-level window is counted first.
    /* 2 */ {0, none, L"TvixIdBox", true, 2, L"TvixIdBox > TvixIdBox"},
    // A nested window comes before its parent's later siblings.
    /* 3 */ {2, none, L"Button", true, 2, L"TvixIdBox > TvixIdBox > Button"},
    /* 4 */ {2, none, L"Static", true, 1, L"TvixIdBox > TvixIdBox > Static"},
    /* 5 */ {2, none, L"TvixIdBox", true, 3, L"TvixIdBox > TvixIdBox > TvixIdBox"},
    /* 6 */ {5, none, L"Button", true, 3, L"TvixIdBox > TvixIdBox > TvixIdBox > Button"},
    /* 7 */ {0, none, L"Button", true, 4, L"TvixIdBox > Button"},
    /* 8 */ {0, none, L"Static", true, 2, L"TvixIdBox > Static"},
    // A hidden window is enumerated, and counted, too.
    /* 9 */ {0, none, L"Button", false, 5, L"TvixIdBox > Button"},
    // Another top-level window counts from 1 again, also when its class is a control's.
    /* 10 */ {none, none, L"Button", true, 1, L"Button"},
    /* 11 */ {10, none, L"Button", true, 2, L"Button > Button"},
    // An owned window is a top-level window of its own, not one inside its owner.
    /* 12 */ {none, 0, L"TvixIdBox", true, 1, L"TvixIdBox"},
    /* 13 */ {12, none, L"Button", true, 1, L"TvixIdBox > Button"},
};

class WindowIdentityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSW box = {};
        box.lpfnWndProc = DefWindowProcW;
        box.hInstance = GetModuleHandleW(0);
        box.lpszClassName = L"TvixIdBox";
        RegisterClassW(&box);
        for (const Node& node : nodes) {
            DWORD style = node.visible ? WS_VISIBLE : 0;
            HWND parent = 0;
            if (node.parent != none) {
                style |= WS_CHILD;
                parent = windows_[node.parent];
            } else {
                style |= WS_POPUP;
                if (node.owner != none) parent = windows_[node.owner];
            }
            HWND window = CreateWindowExW(0, node.className, L"", style, 0, 0, 50, 20, parent, 0,
                                          GetModuleHandleW(0), 0);
            ASSERT_TRUE(window);
            windows_.push_back(window);
        }
    }
    void TearDown() override {
        for (HWND window : windows_)
            if (IsWindow(window) && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
                DestroyWindow(window);
    }
    std::vector<HWND> windows_;
};

TEST_F(WindowIdentityTest, InstancesAndPathsFollowEnumerationOrderInsideEachTopLevelWindow) {
    for (size_t i = 0; i < windows_.size(); ++i) {
        SCOPED_TRACE("window " + std::to_string(i));
        EXPECT_EQ(nodes[i].instance, ClassInstance(windows_[i]));
        EXPECT_EQ(std::wstring(nodes[i].path), ClassPath(windows_[i]));
        size_t root = i;
        while (nodes[root].parent != none)
            root = nodes[root].parent;
        EXPECT_EQ(windows_[root], TopLevelOf(windows_[i])) << "an owner is no top-level window";
    }
}

TEST_F(WindowIdentityTest, AWindowThatIsGoneHasNoInstance) {
    HWND gone = windows_[6];
    DestroyWindow(gone);
    EXPECT_EQ(0, ClassInstance(gone));
    EXPECT_EQ(0, ClassInstance(0));
    EXPECT_EQ(std::wstring(), ClassPath(0));
    // The windows after it move up in the count.
    EXPECT_EQ(3, ClassInstance(windows_[7]));
}

} // namespace
