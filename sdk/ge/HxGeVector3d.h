#pragma once

#include "ge/HxGeContext.h"

#include <cmath>

class HxGeMatrix3d;

class HxGeVector3d
{
public:
  HxGeVector3d() = default;
  HxGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const HxGeVector3d kIdentity;
  static const HxGeVector3d kXAxis;
  static const HxGeVector3d kYAxis;
  static const HxGeVector3d kZAxis;

  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double dotProduct(const HxGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  HxGeVector3d crossProduct(const HxGeVector3d& v) const
  {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  // Normalises in place and answers the former length; a vector shorter than the
  // tolerance is left as it is, so degenerate input never turns into NaN.
  double normalizeGetLength(double tol = 1e-10);
  HxGeVector3d normal(const HxGeTol& tol = HxGeContext::gTol) const;
  bool isZeroLength(const HxGeTol& tol = HxGeContext::gTol) const { return length() <= tol.equalVector(); }
  // A vector perpendicular to this one (the arbitrary-axis rule: crossed with the y axis when
  // this one lies close to the z axis, else with the z axis).
  HxGeVector3d perpVector() const
  {
    constexpr double kNear = 1.0 / 64.0;
    const bool nearZ = std::fabs(x) < kNear && std::fabs(y) < kNear;
    return (nearZ ? HxGeVector3d(0, 1, 0) : HxGeVector3d(0, 0, 1)).crossProduct(*this);
  }
  bool isEqualTo(const HxGeVector3d& v, const HxGeTol& tol = HxGeContext::gTol) const
  {
    return (*this - v).length() <= tol.equalVector();
  }
  HxGeVector3d& transformBy(const HxGeMatrix3d& m);
  // Turns the vector by angle (radians) about the axis.
  HxGeVector3d& rotateBy(double angle, const HxGeVector3d& axis);
  // The angle from this vector to v, 0 to 2 pi, counter-clockwise seen from the tip of the
  // reference vector.
  double angleTo(const HxGeVector3d& v, const HxGeVector3d& reference) const;

  HxGeVector3d operator+(const HxGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  HxGeVector3d operator-(const HxGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  HxGeVector3d operator-() const { return {-x, -y, -z}; }
  HxGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  HxGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  HxGeVector3d& operator+=(const HxGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  bool operator==(const HxGeVector3d& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const HxGeVector3d& v) const { return !(*this == v); }

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline HxGeVector3d operator*(double s, const HxGeVector3d& v) { return v * s; }
