#pragma once

#include "ge/HxGeCurve3d.h"
#include "ge/HxGeNurbsData.h"

class HxGeEllipArc3d;

// Non-uniform rational B-spline curve in space.
class HxGeNurbCurve3d : public HxGeCurve3d, public HxGeNurbsData<HxGePoint3d>
{
public:
  HxGeNurbCurve3d() = default;
  template <class PointArray, class WeightArray>
  HxGeNurbCurve3d(int degree, const HxGeKnotVector& knots, const PointArray& controlPoints, const WeightArray& weights,
                  bool isPeriodic = false)
      : HxGeNurbsData<HxGePoint3d>(degree, knots, controlPoints, weights, isPeriodic)
  {}
  // The elliptic arc exactly, as rational quadratic spans of equal turn; with numSpans 0
  // each span turns a quarter at most. Knots run over the arc's angles. An arc whose
  // angles are not numbers gives an empty, invalid curve.
  explicit HxGeNurbCurve3d(const HxGeEllipArc3d& arc, int numSpans = 0);

  HxGe::EntityId type() const override { return HxGe::kNurbCurve3d; }
  HxGeCurve3d* copy() const override { return new HxGeNurbCurve3d(*this); }
  HxGePoint3d evalPoint(double param) const override { return point(param); }
  double startParam() const override { return firstParam(); }
  double endParam() const override { return lastParam(); }
};
