// Where the selection frame lies on a window's rectangle: the sample points that tell whether it
// is drawn, and the ones it must leave alone.
#pragma once

#include <windows.h>
#include <vector>

namespace tvixtest {

// Points at the given depth inside each of the rectangle's four edges (two per edge, a quarter
// of the way in from each end, away from corners and from the middle).
std::vector<POINT> EdgePoints(const RECT& r, int depth);
// The points a 5-pixel frame covers: depths 0 to 4.
std::vector<POINT> FramePoints(const RECT& r);
// The points just inside such a frame (depth 5), which it must leave alone.
std::vector<POINT> InsideFramePoints(const RECT& r);
// The middle of each of the four edges, two pixels in, on such a frame: left, right, top, bottom.
std::vector<POINT> MidEdgePoints(const RECT& r);

} // namespace tvixtest
