// Implementation of the screen reads.
#include "ScreenPixels.h"
#include "win32/Handles.h"

namespace tvixtest {

COLORREF ScreenPixel(int x, int y) {
    // The result has one entry per point, so index 0 exists for this single point.
    return ScreenPixels({POINT{x, y}})[0];
}

bool IsBlackPixel(int x, int y) {
    return ScreenPixel(x, y) == RGB(0, 0, 0);
}

// One device context serves all the points, and the colours come back in their order. A point
// GetPixel cannot read gives CLR_INVALID, which does not count as black.
std::vector<COLORREF> ScreenPixels(const std::vector<POINT>& points) {
    std::vector<COLORREF> colours;
    WindowDc screen = TakeScreenDc();
    for (const POINT& p : points)
        colours.push_back(GetPixel(screen.get(), p.x, p.y));
    return colours;
}

// With no points, both this and NoneBlack are true, since 0 equals 0.
bool AllBlack(const std::vector<POINT>& points) {
    return CountBlack(points) == (int)points.size();
}

bool NoneBlack(const std::vector<POINT>& points) {
    return CountBlack(points) == 0;
}

int CountBlack(const std::vector<POINT>& points) {
    int black = 0;
    for (COLORREF c : ScreenPixels(points))
        black += c == RGB(0, 0, 0) ? 1 : 0;
    return black;
}

bool Unchanged(const std::vector<POINT>& points, const std::vector<COLORREF>& snapshot) {
    // The comparison goes by position and length, so the snapshot must come from the same points
    // in the same order.
    return ScreenPixels(points) == snapshot;
}

} // namespace tvixtest
