#pragma once

#include "geometry/MeshTypes.h"

namespace ifcimport {

// A corner made where a region's loops cross: where it lies, and `along` of the way from the
// region's point `from` to its point `to`, for what maps the region's points elsewhere.
struct MadeCorner
{
  Vec2 at;
  std::uint32_t from, to;
  double along;
};

// How a region's triangles fill it.
enum class RegionFill
{
  AsBound, // its loops bound it, touching one another at most
  // Its loops cross or overlap, or a hole lies outside the outer loop or in another hole:
  // what the outer loop winds round an odd number of times, less all that the holes cover.
  OuterLessHoles,
  // Its loops cross too often to be cut in good time: triangles clipped off them as ears,
  // which overlap where the loops cross.
  OverlappingEars
};

// Triangulates a planar region with holes by ear clipping; the answer indexes the points of
// the outer loop followed by those of each hole, in order, then the corners made where the
// loops cross (into `made`, emptied first), counter-clockwise. Degenerate input gives fewer
// triangles, never a failure. `fill`, where given, takes how the triangles fill the region.
std::vector<std::array<std::uint32_t, 3>> triangulate(const Region& region, std::vector<MadeCorner>& made,
                                                      RegionFill* fill = nullptr);
// The same into `triangles` (emptied first), for one who triangulates many regions in turn.
RegionFill triangulate(const Region& region, std::vector<std::array<std::uint32_t, 3>>& triangles,
                       std::vector<MadeCorner>& made);

// Triangulates a planar polygon in space (with holes) into the mesh, keeping the winding of
// the outer loop; answers how the triangles fill it.
RegionFill addPlanarFace(Mesh& mesh, const Polyline3& outer, const std::vector<Polyline3>& holes);

} // namespace ifcimport
