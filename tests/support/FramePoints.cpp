// Implementation of the frame's sample points.
#include "FramePoints.h"

namespace tvixtest {

std::vector<POINT> EdgePoints(const RECT& r, int depth) {
    LONG w = r.right - r.left, h = r.bottom - r.top;
    LONG x1 = r.left + w / 4, x2 = r.right - w / 4, y1 = r.top + h / 4, y2 = r.bottom - h / 4;
    // The right and bottom of a RECT lie just outside it, hence the extra 1: with left 0 and right
    // 100, depth 0 gives x 0 and 99, depth 4 gives 4 and 95.
    return {{r.left + depth, y1},       {r.left + depth, y2},      {r.right - 1 - depth, y1},
            {r.right - 1 - depth, y2},  {x1, r.top + depth},       {x2, r.top + depth},
            {x1, r.bottom - 1 - depth}, {x2, r.bottom - 1 - depth}};
}

std::vector<POINT> FramePoints(const RECT& r) {
    std::vector<POINT> points;
    // Five rings of eight points make 40, outermost ring first.
    for (int depth = 0; depth < 5; ++depth) {
        std::vector<POINT> ring = EdgePoints(r, depth);
        points.insert(points.end(), ring.begin(), ring.end());
    }
    return points;
}

std::vector<POINT> InsideFramePoints(const RECT& r) {
    return EdgePoints(r, 5);
}

std::vector<POINT> MidEdgePoints(const RECT& r) {
    LONG x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // Two pixels in from an exclusive edge is 3 less: 97 for a right of 100.
    return {{r.left + 2, y}, {r.right - 3, y}, {x, r.top + 2}, {x, r.bottom - 3}};
}

} // namespace tvixtest
