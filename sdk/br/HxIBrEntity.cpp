#include "br/HxIBrEntity.h"

HxIBrEntity::~HxIBrEntity() = default;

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

int HxIBrEntity::getGsMarker(std::int64_t&) const
{
  return kBrNotImplemented;
}
