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
