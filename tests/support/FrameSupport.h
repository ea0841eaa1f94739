// Reading the selection frame off the screen: sample points along a window's edges and their
// pixels.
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

std::vector<COLORREF> ScreenPixels(const std::vector<POINT>& points);
bool AllBlack(const std::vector<POINT>& points);
// True when every point shows the colour it showed in the snapshot.
bool Unchanged(const std::vector<POINT>& points, const std::vector<COLORREF>& snapshot);
// True when no point shows black.
bool NoneBlack(const std::vector<POINT>& points);

} // namespace tvixtest
