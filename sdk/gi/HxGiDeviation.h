#pragma once

#include "ge/HxGePoint3d.h"

// The kinds of deviation a tessellating stage asks for.
enum HxGiDeviationType
{
  kHxGiMaxDevForCircle = 0,
  kHxGiMaxDevForCurve = 1,
  kHxGiMaxDevForBoundary = 2,
  kHxGiMaxDevForIsoline = 3,
  kHxGiMaxDevForFacet = 4,
  kHxGiDeviationTypeCount = 5
};

// How far a tessellation may stray from the true shape, possibly depending on where.
class HxGiDeviation
{
public:
  virtual ~HxGiDeviation() = default;
  virtual double deviation(HxGiDeviationType type, const HxGePoint3d& at) const = 0;
};
