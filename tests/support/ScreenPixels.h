// What the screen shows at given points, read with GetPixel on the screen's device context.
#pragma once

#include <windows.h>
#include <vector>

namespace tvixtest {

COLORREF ScreenPixel(int x, int y);
bool IsBlackPixel(int x, int y);
std::vector<COLORREF> ScreenPixels(const std::vector<POINT>& points);
bool AllBlack(const std::vector<POINT>& points);
// True when no point shows black.
bool NoneBlack(const std::vector<POINT>& points);
// How many of the points show black.
int CountBlack(const std::vector<POINT>& points);
// True when every point shows the colour it showed in the snapshot.
bool Unchanged(const std::vector<POINT>& points, const std::vector<COLORREF>& snapshot);

} // namespace tvixtest
