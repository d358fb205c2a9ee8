/*
 * Defines the origin constant and the in-place transforms, with rotation reduced to a transform by
 * a matrix.
 */
#include "ge/HxGePoint3d.h"
#include "ge/HxGeMatrix3d.h"

const HxGePoint3d HxGePoint3d::kOrigin(0.0, 0.0, 0.0);

HxGePoint3d& HxGePoint3d::transformBy(const HxGeMatrix3d& m)
{
  *this = m.transformPoint(*this);
  return *this;
}

HxGePoint3d& HxGePoint3d::rotateBy(double angle, const HxGeVector3d& axis, const HxGePoint3d& center)
{
  // Returns this same point, so calls can be chained.
  return transformBy(HxGeMatrix3d::rotation(angle, axis, center));
}
