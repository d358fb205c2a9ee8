#pragma once

#include "ge/HxGeContext.h"
#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"

// Parametric surface: a point for every (u, v) of its domain.
class HxGeSurface
{
public:
  virtual ~HxGeSurface() = default;
  virtual HxGe::EntityId type() const = 0;
  virtual HxGeSurface* copy() const = 0;
  virtual HxGePoint3d evalPoint(const HxGePoint2d& param) const = 0;
  virtual void getEnvelope(double& u0, double& u1, double& v0, double& v1) const = 0;
  // The parameter of the surface point nearest to the given point.
  HxGePoint2d paramOf(const HxGePoint3d& point, const HxGeTol& tol = HxGeContext::gTol) const;
};
