// The window the spy shows for a screen point, on real windows: the descent and the sibling scan.
#include "hook/WindowAtPoint.h"
#include "tests/support/WindowQueries.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

const char plainClass[] = "WindowAtPointPlain";

// Windows of one case, all in this thread, destroyed with the object. Top-level windows are
// borderless pop-ups, so a child at (x, y) lies at the parent's corner plus (x, y) on screen.
class Windows {
  public:
    ~Windows() {
        for (auto w = made_.rbegin(); w != made_.rend(); ++w)
            DestroyWindow(*w);
    }

    HWND Top(int x, int y, int width, int height, HWND owner = 0, bool visible = true) {
        return Keep(CreateWindowExA(0, plainClass, "", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y,
                                    width, height, owner, 0, GetModuleHandleA(0), 0));
    }

    HWND Child(HWND parent, int x, int y, int width, int height, bool visible = true,
               const char* className = plainClass, DWORD style = 0) {
        return Keep(CreateWindowExA(0, className, "", WS_CHILD | style | (visible ? WS_VISIBLE : 0),
                                    x, y, width, height, parent, 0, GetModuleHandleA(0), 0));
    }

    HWND GroupBox(HWND parent, int x, int y, int width, int height) {
        return Child(parent, x, y, width, height, true, "Button", BS_GROUPBOX);
    }

    // Puts the windows in this Z-order, the first on top, and reports whether it holds.
    static bool Stack(const std::vector<HWND>& order) {
        const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        SetWindowPos(order[0], HWND_TOP, 0, 0, 0, 0, flags);
        for (size_t i = 1; i < order.size(); ++i)
            SetWindowPos(order[i], order[i - 1], 0, 0, 0, 0, flags);
        for (size_t i = 1; i < order.size(); ++i)
            if (!Below(order[i], order[i - 1])) return false;
        return true;
    }

  private:
    static bool Below(HWND lower, HWND upper) {
        for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
            if (w == lower) return true;
        return false;
    }

    HWND Keep(HWND w) {
        made_.push_back(w);
        return w;
    }
    std::vector<HWND> made_;
};

struct Layout {
    POINT point;
    HWND expected;
    bool arranged; // the Z-order the case needs could be set up
};

constexpr int baseX = 500, baseY = 200;

POINT At(int x, int y) {
    return POINT{baseX + x, baseY + y};
}

// A parent with a larger opaque child on top, where the descent ends.
struct Dialog {
    HWND parent, big;
};
Dialog MakeDialog(Windows& w) {
    HWND parent = w.Top(baseX, baseY, 320, 240);
    return Dialog{parent, w.Child(parent, 10, 10, 200, 150)};
}

Layout OverNoWindow(Windows&) {
    return {POINT{-5000, -5000}, 0, true};
}

Layout UnownedTopLevelIsTakenWithoutAScan(Windows& w) {
    // A smaller unowned window below would win a scan: GetParent is 0 for both.
    HWND smaller = w.Top(baseX + 20, baseY + 20, 50, 50);
    HWND top = w.Top(baseX, baseY, 200, 150);
    return {At(30, 30), top, Windows::Stack({top, smaller})};
}

Layout ButtonInsideAGroupBoxAboveIt(Windows& w) {
    HWND parent = w.Top(baseX, baseY, 320, 240);
    HWND group = w.GroupBox(parent, 10, 10, 200, 150);
    HWND button = w.Child(parent, 30, 40, 80, 30, true, "Button", BS_PUSHBUTTON);
    return {At(50, 50), button, Windows::Stack({group, button})};
}

Layout SmallerSiblingBelowTheDescentsWindow(Windows& w) {
    Dialog d = MakeDialog(w);
    HWND small = w.Child(d.parent, 30, 40, 80, 30);
    return {At(50, 50), small, Windows::Stack({d.big, small})};
}

Layout EqualAreasKeepTheHigherSibling(Windows& w) {
    Dialog d = MakeDialog(w);
    HWND higher = w.Child(d.parent, 30, 40, 80, 30);
    HWND lower = w.Child(d.parent, 40, 45, 80, 30);
    return {At(60, 55), higher, Windows::Stack({d.big, higher, lower})};
}

Layout LaterLargerCandidateDoesNotReplaceTheBest(Windows& w) {
    Dialog d = MakeDialog(w);
    HWND small = w.Child(d.parent, 30, 40, 40, 20);
    HWND middle = w.Child(d.parent, 20, 30, 80, 40); // smaller than big, larger than small
    return {At(50, 50), small, Windows::Stack({d.big, small, middle})};
}

Layout ScanGoesOnToTheLastSibling(Windows& w) {
    Dialog d = MakeDialog(w);
    HWND middle = w.Child(d.parent, 20, 30, 80, 40);
    HWND small = w.Child(d.parent, 30, 40, 40, 20);
    HWND unrelated = w.Child(d.parent, 250, 10, 30, 30);
    return {At(50, 50), small, Windows::Stack({d.big, middle, unrelated, small})};
}

Layout SiblingAboveTheDescentsWindowIsNoCandidate(Windows& w) {
    // A group box is transparent to the point query, so the descent passes through it.
    Dialog d = MakeDialog(w);
    HWND group = w.GroupBox(d.parent, 30, 40, 80, 60);
    return {At(50, 50), d.big, Windows::Stack({group, d.big})};
}

Layout HiddenSiblingIsNeverTaken(Windows& w) {
    Dialog d = MakeDialog(w);
    HWND hidden = w.Child(d.parent, 30, 40, 80, 30, false);
    return {At(50, 50), d.big, Windows::Stack({d.big, hidden})};
}

Layout HiddenResultOfTheDescentStays(Windows& w) {
    // The point query passes the hidden child and the group box and stops at their parent; the
    // descent, which skips nothing, then ends on the hidden child.
    Dialog d = MakeDialog(w);
    HWND hidden = w.Child(d.big, 20, 20, 100, 80, false);
    HWND group = w.GroupBox(d.big, 0, 0, 180, 130);
    HWND hiddenSmaller = w.Child(d.big, 30, 30, 40, 40, false);
    return {At(50, 50), hidden, Windows::Stack({hidden, group, hiddenSmaller})};
}

Layout ZeroWidthOrHeightSiblingHoldsNoPoint(Windows& w) {
    Dialog d = MakeDialog(w);
    HWND noWidth = w.Child(d.parent, 50, 30, 0, 60);
    HWND noHeight = w.Child(d.parent, 30, 50, 60, 0);
    return {At(50, 50), d.big, Windows::Stack({d.big, noWidth, noHeight})};
}

Layout AreaIsComparedByItsLow32Bits(Windows& w) {
    // 65536 x 65536 is 2^32: its area wraps to 0 and beats every other.
    Dialog d = MakeDialog(w);
    HWND huge = w.Child(d.parent, -30000, -30000, 65536, 65536);
    RECT r = {};
    GetWindowRect(huge, &r);
    bool sized = r.right - r.left == 65536 && r.bottom - r.top == 65536;
    return {At(50, 50), huge, sized && Windows::Stack({d.big, huge})};
}

Layout PopupSiblingsWithAnotherOwnerAreSkipped(Windows& w) {
    HWND owner = w.Top(100, 700, 60, 60), otherOwner = w.Top(200, 700, 60, 60);
    HWND popup = w.Top(baseX, baseY, 200, 150, owner);
    HWND unowned = w.Top(baseX + 20, baseY + 20, 60, 60);
    HWND foreign = w.Top(baseX + 30, baseY + 30, 40, 40, otherOwner);
    return {At(50, 50), popup, Windows::Stack({popup, unowned, foreign})};
}

Layout OwnedPopupYieldsToItsOwnersSmallerPopup(Windows& w) {
    HWND owner = w.Top(100, 700, 60, 60);
    HWND popup = w.Top(baseX, baseY, 200, 150, owner);
    HWND sibling = w.Top(baseX + 20, baseY + 20, 80, 80, owner);
    HWND hiddenSmallest = w.Top(baseX + 30, baseY + 30, 30, 30, owner, false);
    return {At(50, 50), sibling, Windows::Stack({popup, sibling, hiddenSmallest})};
}

struct Case {
    const char* name;
    Layout (*build)(Windows&);
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case cases[] = {
    {"OverNoWindow", OverNoWindow},
    {"UnownedTopLevelIsTakenWithoutAScan", UnownedTopLevelIsTakenWithoutAScan},
    {"ButtonInsideAGroupBoxAboveIt", ButtonInsideAGroupBoxAboveIt},
    {"SmallerSiblingBelowTheDescentsWindow", SmallerSiblingBelowTheDescentsWindow},
    {"EqualAreasKeepTheHigherSibling", EqualAreasKeepTheHigherSibling},
    {"LaterLargerCandidateDoesNotReplaceTheBest", LaterLargerCandidateDoesNotReplaceTheBest},
    {"ScanGoesOnToTheLastSibling", ScanGoesOnToTheLastSibling},
    {"SiblingAboveTheDescentsWindowIsNoCandidate", SiblingAboveTheDescentsWindowIsNoCandidate},
    {"HiddenSiblingIsNeverTaken", HiddenSiblingIsNeverTaken},
    {"HiddenResultOfTheDescentStays", HiddenResultOfTheDescentStays},
    {"ZeroWidthOrHeightSiblingHoldsNoPoint", ZeroWidthOrHeightSiblingHoldsNoPoint},
    {"AreaIsComparedByItsLow32Bits", AreaIsComparedByItsLow32Bits},
    {"PopupSiblingsWithAnotherOwnerAreSkipped", PopupSiblingsWithAnotherOwnerAreSkipped},
    {"OwnedPopupYieldsToItsOwnersSmallerPopup", OwnedPopupYieldsToItsOwnersSmallerPopup},
};

class WindowAtPointTest : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() { tvixtest::RegisterPlainTestClass(plainClass); }
};

TEST_P(WindowAtPointTest, FindsTheWindowTheSpyShows) {
    Windows windows;
    Layout layout = GetParam().build(windows);
    ASSERT_TRUE(layout.arranged) << "the case's windows are not laid out as it needs";
    EXPECT_EQ(layout.expected, FindWindowAtPoint(layout.point));
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowAtPointTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
