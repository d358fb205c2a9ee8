#pragma once

#include "ge/HxGeContext.h"
#include "ge/HxGePoint3d.h"

// Parametric curve in space.
class HxGeCurve3d
{
public:
  virtual ~HxGeCurve3d() = default;
  virtual HxGe::EntityId type() const = 0;
  virtual HxGeCurve3d* copy() const = 0;
  virtual HxGePoint3d evalPoint(double param) const = 0;
  virtual double startParam() const = 0;
  virtual double endParam() const = 0;

  // Appends count points at equal parameter steps from start to end (at least two).
  template <class Array>
  void getSamplePoints(int count, Array& points) const
  {
    if (count < 2)
      count = 2;
    const double t0 = startParam();
    const double step = (endParam() - t0) / (count - 1);
    for (int i = 0; i < count; ++i)
      points.push_back(evalPoint(i + 1 == count ? endParam() : t0 + step * i));
  }
};
