#pragma once

#include <vector>

#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"

// A clip region in the XY plane: one or more closed loops, inside by the even-odd rule.
class HxGiClipRegion
{
public:
  HxGiClipRegion() = default;
  // `loopSizes` gives the number of points of each loop; the points follow loop after loop.
  HxGiClipRegion(int numLoops, const int* loopSizes, const HxGePoint2d* points);

  const std::vector<std::vector<HxGePoint2d>>& loops() const { return m_loops; }
  bool isEmpty() const { return m_loops.empty(); }
  bool contains(double x, double y) const;
  // True for one loop that turns the same way at every corner.
  bool isConvex() const { return m_convex; }

  // The parts of a polyline inside the region, each a polyline of two points or more.
  std::vector<std::vector<HxGePoint3d>> clipPolyline(const std::vector<HxGePoint3d>& polyline) const;
  // The part of a polygon (its loops inside by the even-odd rule) inside the region, as
  // polygons: the clipped polygon itself for a convex region, trapezoids otherwise.
  std::vector<std::vector<HxGePoint3d>> clipPolygon(const std::vector<HxGePoint3d>& polygon) const;

private:
  std::vector<std::vector<HxGePoint3d>> clipByConvexLoop(const std::vector<HxGePoint3d>& polygon) const;
  std::vector<std::vector<HxGePoint3d>> clipBySlabs(const std::vector<HxGePoint3d>& polygon) const;

  std::vector<std::vector<HxGePoint2d>> m_loops;
  bool m_convex = false;
};
