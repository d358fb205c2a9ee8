#pragma once
// The normal of the plane a closed loop of points in space lies in, turning as the loop does.

#include "ge/HxGePoint3d.h"
#include "ge/HxGeVector3d.h"

#include <algorithm>
#include <cstddef>

// Newell's normal of the loop of `count` points, point(i) the i-th, its length twice the area
// the loop encloses; where the loop's parts turn either way as much, so that it vanishes (a
// bow tie), the normal of the widest triangle of the loop's points. A loop on one line has
// none: the answer is of no length.
template <class PointAt>
HxGeVector3d hxGeLoopNormal(std::size_t count, PointAt&& point)
{
  HxGeVector3d normal;
  double extent = 0.0;
  const HxGePoint3d first = point(0);
  for (std::size_t i = 0; i < count; ++i) {
    const HxGePoint3d a = point(i), b = point((i + 1) % count);
    normal += HxGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    extent = std::max(extent, (a - first).length());
  }
  if (normal.length() > 1e-9 * extent * extent)
    return normal;
  std::size_t far = 0;
  for (std::size_t i = 1; i < count; ++i)
    if ((point(i) - first).length() > (point(far) - first).length())
      far = i;
  HxGeVector3d widest;
  for (std::size_t i = 0; i < count; ++i) {
    const HxGeVector3d across = (point(far) - first).crossProduct(point(i) - first);
    if (across.length() > widest.length())
      widest = across;
  }
  return widest;
}
