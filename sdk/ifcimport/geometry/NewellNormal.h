#pragma once

#include "geometry/MeshTypes.h"

#include <cstddef>

namespace ifcimport {

// Newell's normal of the closed loop of `count` points, point(i) the i-th: its length is twice
// the area the loop encloses, and it vanishes where the loop's parts turn either way as much.
template <class PointAt>
Vec3 newellNormal(std::size_t count, PointAt&& point)
{
  Vec3 normal;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3 a = point(i), b = point((i + 1) % count);
    normal = normal + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
  }
  return normal;
}

inline Vec3 newellNormal(const Polyline3& loop)
{
  return newellNormal(loop.size(), [&](std::size_t i) { return loop[i]; });
}

} // namespace ifcimport
