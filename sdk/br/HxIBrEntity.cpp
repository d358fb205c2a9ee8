/*
 * Supplies the fallback answers of the topology interfaces: each measure, containment, path and
 * marker query returns kBrNotImplemented and leaves its output arguments as they were. A caller
 * must therefore look at the status before it uses an output.
 */
#include "br/HxIBrEntity.h"

HxIBrEntity::~HxIBrEntity() = default;

int HxIBrEntity::getMassProps(double&, HxGePoint3d&) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getVolume(double&) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getSurfaceArea(double&) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getPerimeterLength(double&) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getBoundBlock(HxGeBoundBlock3d&) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getPointContainment(const HxGePoint3d&, int&, HxIBrEntity*&) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getLineContainment(const HxGePoint3d&, const HxGeVector3d&, int&) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getSubentPath(void*) const
{
  return kBrNotImplemented;
}

int HxIBrEntity::getGsMarker(std::int64_t&) const
{
  return kBrNotImplemented;
}
