#pragma once

#include "ge/HxGeNurbCurve3d.h"
#include "ge/HxGePoint3d.h"

#include <cstdint>
#include <vector>

// A NURBS curve evaluated for drawing and boxing: points on the curve itself, never its
// control polygon.
namespace lumiste {

class NurbsCurve
{
public:
  // The steps a span between knots is drawn in, and boxed in: the picture's extents are
  // those of the points drawn.
  static constexpr int kStepsPerSpan = 16;

  // False where the data makes no curve: a degree below 1, fewer than degree + 1 control
  // points, weights not one per point or not positive, knots not points + degree + 1 or
  // decreasing. No weights make every weight 1; no knots make uniform clamped knots from 0 to 1.
  bool set(std::uint32_t degree, const std::vector<HxGePoint3d>& controlPoints, const std::vector<double>& weights,
           const std::vector<double>& knots);

  // The parameter range the knots define.
  double first() const { return m_curve.startParam(); }
  double last() const { return m_curve.endParam(); }
  // The point at a parameter, taken into the range.
  HxGePoint3d pointAt(double t) const;
  // Points from start to end (both taken into the range): every knot between them is met,
  // and each span between knots is cut into `stepsPerSpan` equal steps.
  std::vector<HxGePoint3d> sample(double start, double end, int stepsPerSpan) const;

private:
  HxGeNurbCurve3d m_curve;
};

} // namespace lumiste
