#pragma once

#include "geometry/Curves.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace dxfimport {

using Loop = std::vector<Point2>;

// Fills of more boundary corners than this show their boundaries instead: the work of
// cutting them into triangles grows with the crossings of their edges, which grow with the
// square of the corners.
constexpr std::size_t kMaxFillCorners = 1 << 18;
// Past this many corners a fill whose edges cross shows its boundaries too: a 50,000-corner
// clip whose edges cross one another everywhere took seconds where a simple one takes a blink.
constexpr std::size_t kMaxCrossingFillCorners = 1 << 14;

// Whether the fill of `loops` is past what is cut into triangles in good time.
bool tooCostlyToFill(const std::vector<Loop>& loops);

// Triangles of the area that closed loops bound by the even-odd rule (a loop inside
// another is a hole, a loop inside that an island). Triangles index the points of all
// loops in order, the first loop's first. Loops of fewer than three points bound nothing.
// Nothing at all where the loops' edges cross too often to be cut in good time: such a
// fill shows its boundaries, as one past tooCostlyToFill does.
std::optional<std::vector<std::array<int, 3>>> triangulateLoops(const std::vector<Loop>& loops);

// Signed area: positive for counter-clockwise loops.
double signedArea(const Loop& loop);
bool insideLoop(const Loop& loop, const Point2& p);

} // namespace dxfimport
