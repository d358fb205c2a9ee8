#pragma once

#include "lumiste/geom/TriangleSet.h"

namespace lumiste {

// The point of a triangle closest to p.
Vec3 closestPointOnTriangle(const Vec3& p, const Triangle& t);
// The point of the segment a-b closest to p.
Vec3 closestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
// The smallest distance between two triangles: 0 when they touch or cross.
double triangleDistance(const Triangle& s, const Triangle& t);

} // namespace lumiste
