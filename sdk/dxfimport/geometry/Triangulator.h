#pragma once

#include "geometry/Curves.h"

#include "ge/HxGePoint3d.h"
#include "ge/HxGeTessellator.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dxfimport {

using Loop = std::vector<Point2>;

// Fills of more boundary corners than this show their boundaries instead: the triangulation
// of so many corners takes seconds even where no edges cross.
constexpr std::size_t kMaxFillCorners = 1 << 18;

// Whether the fill of `loops` is past what is cut into triangles in good time, by its corners
// alone: the tessellator bounds its own work where edges cross or overlap.
bool tooCostlyToFill(const std::vector<Loop>& loops);
// Why a fill shows its boundaries, for the import's warnings: its corners past the bound
// (`tooCostly`), or edges that cross too often for the tessellator.
std::string whyNotFilled(bool tooCostly);

// The triangles of a fill: they index the points of all loops in order, the first loop's
// first, then the points made where edges cross.
struct LoopFill
{
  std::vector<std::array<int, 3>> triangles;
  std::vector<HxGeTessellator::MadePoint> made;
};

// Triangles of the area that closed loops bound by the even-odd rule (a loop inside another
// is a hole, a loop inside that an island; where two loops overlap, neither fills the
// overlap). Loops of fewer than three points bound nothing. Nothing at all where the loops'
// edges cross too often to be cut in good time: such a fill shows its boundaries, as one past
// tooCostlyToFill does.
std::optional<LoopFill> triangulateLoops(const std::vector<Loop>& loops);
// The corners the fill's triangles index: those of the loops' points, given in order, then
// each made point's, carried along the edge it was made on.
void addMadeCorners(const LoopFill& fill, std::vector<HxGePoint3d>& corners);

// Signed area: positive for counter-clockwise loops.
double signedArea(const Loop& loop);
bool insideLoop(const Loop& loop, const Point2& p);

} // namespace dxfimport
