// How far a drawing's geometry may reach for a view to frame it.
#include "geometry/Reach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dxfimport {

// The two corners bound every coordinate in the box, so the larger of their reaches is the box's:
// corners (-5, 0, 0) and (2, 3, 0) give 5.
double reachOf(const HxGeExtents3d& box)
{
  if (!box.isValidExtents())
    return 0.0;
  return std::max(reachOf(box.minPoint()), reachOf(box.maxPoint()));
}

double reachOf(const HxGePoint3d& point)
{
  double reach = 0.0;
  for (double v : {point.x, point.y, point.z}) {
    // std::max would drop a NaN, as comparing with it is false; infinity instead makes withinReach
    // refuse the point.
    if (std::isnan(v))
      return std::numeric_limits<double>::infinity();
    reach = std::max(reach, std::fabs(v));
  }
  return reach;
}

bool withinReach(double value)
{
  return std::fabs(value) <= kFarthestReach;
}

std::string beyondReachText(double reach)
{
  char text[80];
  std::snprintf(text, sizeof text, "it reaches %.3g from the origin, farther than a view can frame", reach);
  return text;
}

} // namespace dxfimport
