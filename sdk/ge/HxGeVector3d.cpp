/*
 * Scales 3D vectors to unit length, transforms them and measures directed angles; normal works on
 * a copy, while normalizeGetLength, transformBy and rotateBy change the vector itself.
 */
#include "ge/HxGeVector3d.h"
#include "ge/HxGeMatrix3d.h"

const HxGeVector3d HxGeVector3d::kIdentity(0.0, 0.0, 0.0);
const HxGeVector3d HxGeVector3d::kXAxis(1.0, 0.0, 0.0);
const HxGeVector3d HxGeVector3d::kYAxis(0.0, 1.0, 0.0);
const HxGeVector3d HxGeVector3d::kZAxis(0.0, 0.0, 1.0);

double HxGeVector3d::normalizeGetLength(double tol)
{
  const double len = length();
  if (len > tol)
  {
    x /= len;
    y /= len;
    z /= len;
  }
  return len;
}

HxGeVector3d HxGeVector3d::normal(const HxGeTol& tol) const
{
  HxGeVector3d v(*this);
  v.normalizeGetLength(tol.equalVector());
  return v;
}

HxGeVector3d& HxGeVector3d::transformBy(const HxGeMatrix3d& m)
{
  *this = m.transformVector(*this);
  return *this;
}

HxGeVector3d& HxGeVector3d::rotateBy(double angle, const HxGeVector3d& axis)
{
  return transformBy(HxGeMatrix3d::rotation(angle, axis));
}

double HxGeVector3d::angleTo(const HxGeVector3d& v, const HxGeVector3d& reference) const
{
  const HxGeVector3d cross = crossProduct(v);
  double angle = std::atan2(cross.length(), dotProduct(v));
  // atan2 gives 0 to pi; a cross product pointing against the reference means a turn past pi: x to
  // y with reference -z gives 2 pi - pi/2 = 3 pi/2.
  if (cross.dotProduct(reference) < 0.0)
    angle = 2.0 * M_PI - angle;
  return angle;
}
