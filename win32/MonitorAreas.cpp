// The monitors' work areas and the arithmetic that keeps a window whole on one of them.
#include "MonitorAreas.h"
#include <algorithm>
#include <cstdint>

namespace {

// 64 bits: a rectangle read from outside may span more than a LONG holds.
struct Box {
    int64_t left, top, right, bottom;
    int64_t Width() const { return right - left; }
    int64_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

Box BoxOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

int64_t OverlapArea(const Box& a, const Box& b) {
    int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between the closest points of two rectangles that do not overlap.
int64_t GapSquared(const Box& a, const Box& b) {
    int64_t dx = std::max<int64_t>({0, b.left - a.right, a.left - b.right});
    int64_t dy = std::max<int64_t>({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

bool Contains(const Box& area, int64_t x2, int64_t y2) {
    // Points in doubled coordinates: cell centres fall between pixel edges.
    return 2 * area.left <= x2 && x2 < 2 * area.right && 2 * area.top <= y2 && y2 < 2 * area.bottom;
}

// Whether the areas together cover every pixel of the place: the place is cut at every edge of
// an area that crosses it, and each cell must lie in some area.
bool CoveredWhole(const Box& place, const std::vector<Box>& areas) {
    std::vector<int64_t> xs = {place.left, place.right}, ys = {place.top, place.bottom};
    for (const Box& a : areas) {
        for (int64_t x : {a.left, a.right})
            if (x > place.left && x < place.right) xs.push_back(x);
        for (int64_t y : {a.top, a.bottom})
            if (y > place.top && y < place.bottom) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (xs[i] == xs[i + 1]) continue;
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (ys[j] == ys[j + 1]) continue;
            int64_t x2 = xs[i] + xs[i + 1], y2 = ys[j] + ys[j + 1];
            bool inside = std::any_of(areas.begin(), areas.end(),
                                      [&](const Box& a) { return Contains(a, x2, y2); });
            if (!inside) return false;
        }
    }
    return true;
}

const Box& NearestArea(const Box& place, const std::vector<Box>& areas) {
    const Box* best = &areas.front();
    int64_t bestOverlap = -1, bestGap = 0;
    for (const Box& a : areas) {
        int64_t overlap = OverlapArea(place, a), gap = GapSquared(place, a);
        bool better = overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap);
        if (better) best = &a, bestOverlap = overlap, bestGap = gap;
    }
    return *best;
}

int64_t Clamp(int64_t value, int64_t low, int64_t high) {
    return std::max(low, std::min(value, high));
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    auto& areas = *(std::vector<RECT>*)list;
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        areas.insert(areas.begin(), info.rcWork);
    else
        areas.push_back(info.rcWork);
    return TRUE;
}

} // namespace

RECT BringOntoWorkAreas(const RECT& place, const std::vector<RECT>& areas) {
    std::vector<Box> usable;
    for (const RECT& a : areas)
        if (!BoxOf(a).Empty()) usable.push_back(BoxOf(a));
    Box p = BoxOf(place);
    if (usable.empty() || p.Empty() || CoveredWhole(p, usable)) return place;

    const Box& area = NearestArea(p, usable);
    int64_t width = std::min(p.Width(), area.Width());
    int64_t height = std::min(p.Height(), area.Height());
    int64_t left = Clamp(p.left, area.left, area.right - width);
    int64_t top = Clamp(p.top, area.top, area.bottom - height);
    return {(LONG)left, (LONG)top, (LONG)(left + width), (LONG)(top + height)};
}

std::vector<RECT> MonitorWorkAreas() {
    std::vector<RECT> areas;
    EnumDisplayMonitors(0, 0, AddWorkArea, (LPARAM)&areas);
    return areas;
}

RECT BringOntoMonitors(const RECT& place) {
    return BringOntoWorkAreas(place, MonitorWorkAreas());
}

RECT NormalWindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    if (!IsIconic(window) && !IsZoomed(window)) return rect;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return rect;
    rect = placement.rcNormalPosition;
    // Except for tool windows, the normal place counts from the primary work area's top-left.
    if (!(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
        MONITORINFO primary = {};
        primary.cbSize = sizeof primary;
        POINT origin = {0, 0};
        if (GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &primary))
            OffsetRect(&rect, primary.rcWork.left - primary.rcMonitor.left,
                       primary.rcWork.top - primary.rcMonitor.top);
    }
    return rect;
}
