#pragma once

#include "lumiste/store/SceneRecords.h"

#include <vector>

namespace lumiste {

// Kinds of snap points, numbered as the geometry data's snap modes.
enum class SnapKind : int
{
  Vertex = 0,   // the geometry's own points
  Midpoint = 1, // middles of its edges
  Nearest = 2,  // the point of the geometry nearest to the pick (faces, edges or points)
  Centre = 3,   // centres of its faces and circles
  Edge = 4      // the point of an edge nearest to the pick
};

// The kinds a geometry can give points of, in mode order.
std::vector<SnapKind> snapKindsOf(const GeometryRecord& geometry);

// The points of one kind lying within `radius` of `pick`, nearest first.
std::vector<Vec3> snapPointsOf(const GeometryRecord& geometry, SnapKind kind, const Vec3& pick, double radius);

} // namespace lumiste
