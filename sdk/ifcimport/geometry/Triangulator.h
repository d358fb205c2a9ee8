#pragma once

#include "geometry/MeshTypes.h"

namespace ifcimport {

// Triangulates a planar region with holes by ear clipping; the answer indexes the points of
// the outer loop followed by those of each hole, in order, counter-clockwise. Degenerate
// input gives fewer triangles, never a failure.
std::vector<std::array<std::uint32_t, 3>> triangulate(const Region& region);

// Triangulates a planar polygon in space (with holes) into the mesh, keeping the winding of
// the outer loop.
void addPlanarFace(Mesh& mesh, const Polyline3& outer, const std::vector<Polyline3>& holes);

} // namespace ifcimport
