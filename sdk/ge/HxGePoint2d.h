/*
 * A planar point with open coordinates, starting at the origin, where the difference of two points
 * is a vector and a point plus a vector is a point.
 */
#pragma once

#include "ge/HxGeContext.h"
#include "ge/HxGeVector2d.h"

class HxGePoint2d
{
public:
  HxGePoint2d() = default;
  HxGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  HxGePoint2d operator+(const HxGeVector2d& v) const { return {x + v.x, y + v.y}; }
  HxGeVector2d operator-(const HxGePoint2d& p) const { return {x - p.x, y - p.y}; }
  /* Exact comparison; isEqualTo() is the one that allows for rounding. */
  bool operator==(const HxGePoint2d& p) const { return x == p.x && y == p.y; }
  bool operator!=(const HxGePoint2d& p) const { return !(*this == p); }
  double distanceTo(const HxGePoint2d& p) const { return (*this - p).length(); }
  bool isEqualTo(const HxGePoint2d& p, const HxGeTol& tol = HxGeContext::gTol) const
  {
    /* The limit itself still counts as equal. */
    return distanceTo(p) <= tol.equalPoint();
  }

  double x = 0.0;
  double y = 0.0;
};
