/*
 * A spatial point with open coordinates, whose operators keep points and vectors apart: point
 * minus point is a vector, point plus or minus vector is a point. The transforms change the point
 * itself and return it, so copy it first where the old position is still needed.
 */
#pragma once

#include "ge/HxGeContext.h"
#include "ge/HxGeVector3d.h"

// A declaration is enough for the reference parameter below; the matrix header is included where
// the transforms are defined.
class HxGeMatrix3d;

class HxGePoint3d
{
public:
  HxGePoint3d() = default;
  HxGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const HxGePoint3d kOrigin;

  HxGePoint3d operator+(const HxGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  HxGePoint3d operator-(const HxGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  HxGeVector3d operator-(const HxGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  HxGePoint3d& operator+=(const HxGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  // Exact on all three coordinates, so results of separate computations are better compared with
  // isEqualTo().
  bool operator==(const HxGePoint3d& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const HxGePoint3d& p) const { return !(*this == p); }

  // The vector from the origin to this point.
  HxGeVector3d asVector() const { return {x, y, z}; }
  double distanceTo(const HxGePoint3d& p) const { return (*this - p).length(); }
  bool isEqualTo(const HxGePoint3d& p, const HxGeTol& tol = HxGeContext::gTol) const
  {
    // A distance, not a test per coordinate: with a tolerance of 1, offsets of 0.8 in x and y are
    // about 1.13 apart and not equal.
    return distanceTo(p) <= tol.equalPoint();
  }
  HxGePoint3d& transformBy(const HxGeMatrix3d& m);
  // Turns the point by angle (radians) about the axis through the centre.
  HxGePoint3d& rotateBy(double angle, const HxGeVector3d& axis, const HxGePoint3d& center = kOrigin);

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
