#pragma once
// The part of a 2D segment inside an axis-aligned rectangle (Liang-Barsky).

#include <algorithm>

// Clips the segment from (x0, y0) to (x1, y1) to the rectangle [minX, maxX] x [minY, maxY].
// Answers false when the segment misses it; otherwise [t0, t1] is the part inside, as
// parameters along the segment (0 at its start, 1 at its end). A segment that only touches
// the rectangle gives t0 == t1.
inline bool hxGeClipSegmentToRect(double x0, double y0, double x1, double y1, double minX, double minY,
                                  double maxX, double maxY, double& t0, double& t1)
{
  const double dx = x1 - x0, dy = y1 - y0;
  // Each side as p t <= q, t running over the segment.
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x0 - minX, maxX - x0, y0 - minY, maxY - y0};
  t0 = 0.0;
  t1 = 1.0;
  for (int i = 0; i < 4; ++i)
  {
    if (p[i] == 0.0)
    {
      if (q[i] < 0.0)
        return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1)
      return false;
  }
  return true;
}
