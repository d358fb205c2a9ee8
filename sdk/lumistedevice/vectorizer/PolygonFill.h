#pragma once

#include "ge/HxGePoint3d.h"

#include <vector>

// The inside of a closed outline as triangles, for fills drawn in the outline's own colour and
// for faces that are not convex.
namespace lumistedevice {

// Triangles in the outline's plane (its Newell normal), turning as the outline does: any
// outline, convex or not, either way round, with holes bridged to it, corners it touches again
// and edges that cross (filled by the even-odd rule). Answers three corners per triangle;
// nothing for fewer than three distinct corners, an outline of no area, or one of more than
// 262,144 corners that is not convex.
std::vector<HxGePoint3d> fillTriangles(const std::vector<HxGePoint3d>& outline);
// The same triangles as positions in the outline, three per triangle.
std::vector<std::size_t> fillCorners(const std::vector<HxGePoint3d>& outline);

} // namespace lumistedevice
