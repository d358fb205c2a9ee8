/*
 * Two points are widened to a rectangle before the region is built, so from three corners up one
 * containment test, flipped when inverted, decides each position; with fewer the region stays
 * unused and everything is kept.
 */
#include "gi/HxGiImageClip.h"

namespace {

std::vector<HxGePoint2d> boundaryPolygon(const std::vector<HxGePoint2d>& boundary)
{
  if (boundary.size() != 2)
    return boundary;
  const HxGePoint2d& a = boundary[0];
  const HxGePoint2d& b = boundary[1];
  return {a, HxGePoint2d(b.x, a.y), b, HxGePoint2d(a.x, b.y)};
}

} // namespace

HxGiImageClip::HxGiImageClip(const std::vector<HxGePoint2d>& boundary, bool inverted)
    : m_polygon(boundaryPolygon(boundary)), m_inverted(inverted)
{
  if (isClipped())
  {
    const int size = int(m_polygon.size());
    m_region = HxGiClipRegion(1, &size, m_polygon.data());
  }
}

bool HxGiImageClip::keeps(double x, double y) const
{
  return !isClipped() || m_region.contains(x, y) != m_inverted;
}
