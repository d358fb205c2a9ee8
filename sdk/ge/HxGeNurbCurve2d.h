/*
 * Joins the plane curve interface to the shared NURBS data: the constructor hands degree, knots,
 * control points and weights to the data base class, and the virtual evaluation and range calls
 * forward to inherited functions.
 */
#pragma once

#include "ge/HxGeCurve2d.h"
#include "ge/HxGeNurbsData.h"

// Non-uniform rational B-spline curve in the plane.
class HxGeNurbCurve2d : public HxGeCurve2d, public HxGeNurbsData<HxGePoint2d>
{
public:
  HxGeNurbCurve2d() = default;
  template <class PointArray, class WeightArray>
  HxGeNurbCurve2d(int degree, const HxGeKnotVector& knots, const PointArray& controlPoints,
                  const WeightArray& weights, bool isPeriodic = false)
    : HxGeNurbsData<HxGePoint2d>(degree, knots, controlPoints, weights, isPeriodic) {}

  HxGe::EntityId type() const override { return HxGe::kNurbCurve2d; }
  // The copy comes from new as a raw pointer, so the caller must delete it.
  HxGeCurve2d* copy() const override { return new HxGeNurbCurve2d(*this); }
  HxGePoint2d evalPoint(double param) const override { return point(param); }
  double startParam() const override { return firstParam(); }
  double endParam() const override { return lastParam(); }
};
