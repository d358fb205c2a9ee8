#pragma once

#include "geometry/Curves.h"

#include <array>
#include <vector>

namespace dxfimport {

using Loop = std::vector<Point2>;

// Triangles of the area that closed loops bound by the even-odd rule (a loop inside
// another is a hole, a loop inside that an island). Triangles index the points of all
// loops in order, the first loop's first. Loops of fewer than three points bound nothing.
std::vector<std::array<int, 3>> triangulateLoops(const std::vector<Loop>& loops);

// Signed area: positive for counter-clockwise loops.
double signedArea(const Loop& loop);
bool insideLoop(const Loop& loop, const Point2& p);

} // namespace dxfimport
