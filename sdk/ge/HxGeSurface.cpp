/*
 * Inverts a surface numerically, using nothing but evalPoint() and getEnvelope(), so it serves
 * derived surfaces without derivatives.
 */
#include "ge/HxGeSurface.h"

#include <algorithm>

namespace
{
double squaredDistance(const HxGeSurface& s, double u, double v, const HxGePoint3d& p)
{
  // The squared distance ranks points as the distance does and saves a square root per sample.
  const HxGeVector3d d = s.evalPoint(HxGePoint2d(u, v)) - p;
  return d.dotProduct(d);
}
}

// A coarse grid finds the nearest region, then a shrinking pattern search refines it;
// robust for the smooth, bounded surfaces this library builds.
HxGePoint2d HxGeSurface::paramOf(const HxGePoint3d& point, const HxGeTol& tol) const
{
  double u0, u1, v0, v1;
  getEnvelope(u0, u1, v0, v1);
  const int grid = 16;
  double bestU = u0, bestV = v0;
  double best = squaredDistance(*this, u0, v0, point);
  // Both ends are included, giving 17 by 17 samples. On a tie the strict comparison below keeps
  // the earlier one.
  for (int i = 0; i <= grid; ++i)
    for (int j = 0; j <= grid; ++j)
    {
      const double u = u0 + (u1 - u0) * i / grid;
      const double v = v0 + (v1 - v0) * j / grid;
      const double d = squaredDistance(*this, u, v, point);
      if (d < best)
      {
        best = d;
        bestU = u;
        bestV = v;
      }
    }
  // The search starts with steps of one grid cell: a range of 0 to 1 gives 1 / 16 = 0.0625.
  double stepU = (u1 - u0) / grid, stepV = (v1 - v0) / grid;
  // The floor keeps the limit above zero even for a zero tolerance, so that halving the steps can
  // end the loop.
  const double minStep = std::max(tol.equalPoint() * 1e-3, 1e-15);
  while (stepU > minStep || stepV > minStep)
  {
    bool moved = false;
    const double du[4] = {stepU, -stepU, 0.0, 0.0};
    const double dv[4] = {0.0, 0.0, stepV, -stepV};
    for (int k = 0; k < 4; ++k)
    {
      // Steps past an edge stop at it. std::clamp needs its bounds in order, hence the min and
      // max.
      const double u = std::clamp(bestU + du[k], std::min(u0, u1), std::max(u0, u1));
      const double v = std::clamp(bestV + dv[k], std::min(v0, v1), std::max(v0, v1));
      const double d = squaredDistance(*this, u, v, point);
      if (d < best)
      {
        // Taken at once, so the remaining probes of this round start from the new best.
        best = d;
        bestU = u;
        bestV = v;
        moved = true;
      }
    }
    // Steps shrink only after a round in which no direction helped.
    if (!moved)
    {
      stepU *= 0.5;
      stepV *= 0.5;
    }
  }
  return HxGePoint2d(bestU, bestV);
}
