// Turns a screen point into the smallest visible window under it: a descent, then a sibling scan.
#include "WindowAtPoint.h"

namespace {

// Areas are compared as unsigned 32-bit products, so huge windows wrap exactly as they always did.
DWORD AreaOf(const RECT& r) {
    return ((DWORD)r.right - (DWORD)r.left) * ((DWORD)r.bottom - (DWORD)r.top);
}

HWND DeepestWindowAt(POINT point) {
    HWND found = 0;
    HWND w = WindowFromPoint(point);
    while (w) {
        found = w;
        POINT client = point;
        ScreenToClient(w, &client);
        HWND child = ChildWindowFromPointEx(w, client, CWP_ALL);
        if (!child || child == found) break;
        w = child;
    }
    return found;
}

} // namespace

HWND FindWindowAtPoint(POINT point) {
    HWND found = DeepestWindowAt(point);
    if (!found) return 0;

    RECT best = {0, 0, 0, 0};
    GetWindowRect(found, &best);
    HWND parent = GetParent(found);
    if (!parent) return found;

    // Every later window is queried alike; a destroyed one fails its queries and ends the list.
    for (HWND cur = GetWindow(found, GW_HWNDNEXT); cur; cur = GetWindow(cur, GW_HWNDNEXT)) {
        RECT r = {0, 0, 0, 0};
        GetWindowRect(cur, &r);
        BOOL holdsPoint = PtInRect(&r, point);
        HWND curParent = GetParent(cur);
        BOOL visible = IsWindowVisible(cur);
        if (holdsPoint && curParent == parent && visible && AreaOf(r) < AreaOf(best)) {
            found = cur;
            best = r;
        }
    }
    return found;
}
