#pragma once

#include "ge/HxGeCurve3d.h"
#include "ge/HxGeNurbsData.h"

// Non-uniform rational B-spline curve in space.
class HxGeNurbCurve3d : public HxGeCurve3d, public HxGeNurbsData<HxGePoint3d>
{
public:
  HxGeNurbCurve3d() = default;
  template <class PointArray, class WeightArray>
  HxGeNurbCurve3d(int degree, const HxGeKnotVector& knots, const PointArray& controlPoints,
                  const WeightArray& weights, bool isPeriodic = false)
    : HxGeNurbsData<HxGePoint3d>(degree, knots, controlPoints, weights, isPeriodic) {}

  HxGe::EntityId type() const override { return HxGe::kNurbCurve3d; }
  HxGeCurve3d* copy() const override { return new HxGeNurbCurve3d(*this); }
  HxGePoint3d evalPoint(double param) const override { return point(param); }
  double startParam() const override { return firstParam(); }
  double endParam() const override { return lastParam(); }
};
