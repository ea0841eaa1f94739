// Class instances and class paths, read from the window tree without sending any message.
#include "WindowIdentity.h"
#include <vector>

namespace {

struct InstanceSearch {
    HWND window;
    const std::wstring* className;
    int seen;  // windows of the class visited so far
    int found; // the window's number once visited
};

BOOL CALLBACK CountUntilFound(HWND window, LPARAM lParam) {
    InstanceSearch* search = (InstanceSearch*)lParam;
    if (ClassNameOf(window) == *search->className) ++search->seen;
    if (window != search->window) return TRUE;
    search->found = search->seen;
    return FALSE;
}

} // namespace

HWND TopLevelOf(HWND window) {
    return window ? GetAncestor(window, GA_ROOT) : 0;
}

int ClassInstance(HWND window) {
    HWND top = TopLevelOf(window);
    if (!top || !IsWindow(window)) return 0;
    if (top == window) return 1;
    std::wstring name = ClassNameOf(window);
    InstanceSearch search = {window, &name, ClassNameOf(top) == name ? 1 : 0, 0};
    EnumChildWindows(top, CountUntilFound, (LPARAM)&search);
    return search.found;
}

std::wstring ClassPath(HWND window) {
    HWND top = TopLevelOf(window);
    if (!top) return L"";
    std::vector<HWND> chain;
    for (HWND w = window; w && w != top; w = GetAncestor(w, GA_PARENT))
        chain.push_back(w);
    std::wstring path = ClassNameOf(top);
    for (auto w = chain.rbegin(); w != chain.rend(); ++w)
        path += L" > " + ClassNameOf(*w);
    return path;
}

