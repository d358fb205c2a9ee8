#pragma once
// Two wavy surfaces of 2 n^2 triangles each that cross along one curve: a floor over
// [0, 10]^2 and a wall standing across it at y near 5.

#include <cmath>
#include <functional>

#include "ge/HxGePoint3d.h"

// Calls `out` with the three points of each triangle of surface 0 (floor) or 1 (wall).
inline void
forEachSurfaceTriangle(int surface, int n,
                       const std::function<void(const HxGePoint3d&, const HxGePoint3d&, const HxGePoint3d&)>& out)
{
  auto at = [&](int i, int j) {
    const double u = 10.0 * i / n, v = 10.0 * j / n;
    if (surface == 0)
      return HxGePoint3d(u, v, 0.2 * std::sin(1.3 * u) * std::cos(0.7 * v));
    return HxGePoint3d(u, 5.0 + 0.2 * std::sin(u) * std::cos(v), v - 5.0);
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      out(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      out(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}
