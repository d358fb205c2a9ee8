#pragma once

#include <vector>

#include "ge/HxGePoint2d.h"
#include "gi/HxGiRegionClip.h"

// The part of a raster image its clip boundary keeps, in the image's pixel coordinates: what
// lies inside the boundary, or outside it when inverted. Two points stand for the rectangle
// between them; a boundary of fewer points keeps the whole image.
class HxGiImageClip
{
public:
  HxGiImageClip(const std::vector<HxGePoint2d>& boundary, bool inverted);

  // The boundary's corners, the rectangle's four for two points.
  const std::vector<HxGePoint2d>& polygon() const { return m_polygon; }
  bool isClipped() const { return m_polygon.size() >= 3; }
  bool isInverted() const { return m_inverted; }
  bool keeps(double x, double y) const;

private:
  std::vector<HxGePoint2d> m_polygon;
  HxGiClipRegion m_region;
  bool m_inverted;
};
