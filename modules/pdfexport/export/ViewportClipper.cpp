// Cutting lines and faces to the viewport rectangle.
#include "export/ViewportClipper.h"

#include "ge/HxGeSegmentClip.h"

#include <algorithm>
#include <cmath>

namespace SX_PDF_2D_EXPORT
{

void ViewportClipper::setBoundary(double minX, double minY, double maxX, double maxY)
{
  m_minX = minX, m_minY = minY, m_maxX = maxX, m_maxY = maxY;
  m_hasBoundary = true;
}

bool ViewportClipper::contains(int count, const HxGePoint3d* points) const
{
  // Points on the boundary count as inside, and a count of zero gives true.
  for (int i = 0; i < count; ++i)
    if (points[i].x < m_minX || points[i].x > m_maxX || points[i].y < m_minY || points[i].y > m_maxY)
      return false;
  return true;
}

bool ViewportClipper::clipSegment(const HxGePoint3d& from, const HxGePoint3d& to, double& t0, double& t1) const
{
  // A segment that only touches the boundary leaves nothing.
  return hxGeClipSegmentToRect(from.x, from.y, to.x, to.y, m_minX, m_minY, m_maxX, m_maxY, t0, t1) && t1 > t0;
}

std::vector<std::vector<HxGePoint3d>> ViewportClipper::clipPolyline(int count, const HxGePoint3d* points) const
{
  std::vector<std::vector<HxGePoint3d>> runs;
  // A lone point has no segment for the loop below, so it is kept or dropped here.
  if (count == 1 && contains(1, points))
    runs.push_back({points[0]});
  // True while the last run ends exactly at points[i], so that the next segment can extend it.
  bool open = false;
  for (int i = 0; i + 1 < count; ++i)
  {
    double t0 = 0.0, t1 = 1.0;
    if (!clipSegment(points[i], points[i + 1], t0, t1))
    {
      open = false;
      continue;
    }
    const HxGeVector3d step = points[i + 1] - points[i];
    // A new run starts after a gap or where the segment enters from outside. For a boundary from x
    // = 0 to 10, the points -5, 5, 15 give one run 0, 5, 10, which is closed once the second
    // segment leaves at t1 = 0.5.
    if (!open || t0 > 0.0)
      runs.push_back({points[i] + step * t0});
    runs.back().push_back(t1 < 1.0 ? points[i] + step * t1 : points[i + 1]);
    open = t1 >= 1.0;
  }
  return runs;
}

std::vector<HxGePoint2d> ViewportClipper::clipLoop(const std::vector<HxGePoint2d>& loop) const
{
  // Against each side in turn: keep what lies inside, and where an edge crosses the side.
  std::vector<HxGePoint2d> points = loop, next;
  const auto inside = [this](int side, const HxGePoint2d& p) {
    switch (side)
    {
    case 0: return p.x >= m_minX;
    case 1: return p.x <= m_maxX;
    case 2: return p.y >= m_minY;
    default: return p.y <= m_maxY;
    }
  };
  const auto crossing = [this](int side, const HxGePoint2d& a, const HxGePoint2d& b) {
    const double edge = side == 0 ? m_minX : side == 1 ? m_maxX : side == 2 ? m_minY : m_maxY;
    // Called only for an edge with one end inside and one outside this side, so the two
    // coordinates differ and the divisor is not zero.
    const double t = side < 2 ? (edge - a.x) / (b.x - a.x) : (edge - a.y) / (b.y - a.y);
    return HxGePoint2d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  };
  for (int side = 0; side < 4 && !points.empty(); ++side)
  {
    next.clear();
    for (size_t i = 0; i < points.size(); ++i)
    {
      const HxGePoint2d& a = points[i];
      const HxGePoint2d& b = points[(i + 1) % points.size()];
      const bool aIn = inside(side, a), bIn = inside(side, b);
      // The corner goes in before the crossing to keep the loop's order. Cutting (-5,0), (5,0),
      // (5,5), (-5,5) at minX = 0 gives (0,0), (5,0), (5,5), (0,5).
      if (aIn)
        next.push_back(a);
      if (aIn != bIn)
        next.push_back(crossing(side, a, b));
    }
    // The result of this side is the input for the next one.
    points.swap(next);
  }
  return points;
}

} // namespace SX_PDF_2D_EXPORT
