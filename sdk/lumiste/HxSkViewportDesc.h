#pragma once

#include "ge/HxGePoint2d.h"

#include <cstdint>
#include <vector>

// Where a viewport sits in a paper view: its rectangle and its clip outline, in the paper
// view's world coordinates. Each contour count says how many of the points, in order, make
// one closed contour; no contours clip to the rectangle alone. What the outline encloses is
// HxSkViewportClipArea's to say.
struct HxSkViewportDesc
{
  HxGePoint2d lowerLeft;
  HxGePoint2d upperRight;
  std::vector<std::int32_t> contourCounts;
  std::vector<HxGePoint2d> contourPoints;

  bool operator==(const HxSkViewportDesc& o) const
  {
    return lowerLeft == o.lowerLeft && upperRight == o.upperRight && contourCounts == o.contourCounts &&
           contourPoints == o.contourPoints;
  }
  bool operator!=(const HxSkViewportDesc& o) const { return !(*this == o); }
};
