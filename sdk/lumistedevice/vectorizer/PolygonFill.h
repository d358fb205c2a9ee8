#pragma once

#include "ge/HxGePoint3d.h"

#include <vector>

// The inside of a closed outline as triangles, for fills drawn in the outline's own colour and
// for faces that are not convex.
namespace lumistedevice {

// A corner of a fill's triangle: the outline's corner `from` where `from` and `to` are one,
// otherwise the point `along` of the way from corner `from` to corner `to` where two edges
// cross, so that what each corner carries (a normal, a colour) can be carried there too.
struct FillCorner
{
  std::size_t from, to;
  double along;

  bool isGiven() const { return from == to; }
};

// Triangles in the outline's plane (its Newell normal), turning as the outline does: any
// outline, convex or not, either way round, with holes bridged to it, corners it touches again
// and edges that cross (filled by the even-odd rule, with corners where they cross). Answers
// three corners per triangle; nothing for fewer than three distinct corners, an outline of no
// area, or one too costly to cut: of more than 262,144 corners and not convex, or whose edges
// cross too often. `tooCostly`, where given, says whether it was that.
std::vector<HxGePoint3d> fillTriangles(const std::vector<HxGePoint3d>& outline, bool* tooCostly = nullptr);
// The same triangles by the outline's corners, three per triangle.
std::vector<FillCorner> fillCorners(const std::vector<HxGePoint3d>& outline, bool* tooCostly = nullptr);
// The place of a corner of the outline's fill.
HxGePoint3d fillCornerPoint(const std::vector<HxGePoint3d>& outline, const FillCorner& corner);

} // namespace lumistedevice
