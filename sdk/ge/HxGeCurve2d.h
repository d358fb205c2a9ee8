/*
 * Interface for plane curves evaluated by parameter; the virtual destructor lets a derived curve
 * be deleted through it.
 */
#pragma once

#include "ge/HxGeContext.h"
#include "ge/HxGePoint2d.h"

// Parametric curve in the plane.
class HxGeCurve2d
{
public:
  virtual ~HxGeCurve2d() = default;
  virtual HxGe::EntityId type() const = 0;
  virtual HxGeCurve2d* copy() const = 0;
  virtual HxGePoint2d evalPoint(double param) const = 0;
  virtual double startParam() const = 0;
  virtual double endParam() const = 0;
};
