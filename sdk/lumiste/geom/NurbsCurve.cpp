/*
 * Checks curve data before handing it to the geometry library, and turns a parameter range into
 * points for drawing. set has to succeed before the other methods mean anything, and when it fails
 * the curve held before stays as it was.
 */
#include "lumiste/geom/NurbsCurve.h"

#include <algorithm>
#include <cmath>

namespace lumiste {

bool NurbsCurve::set(std::uint32_t degree, const std::vector<HxGePoint3d>& controlPoints,
                     const std::vector<double>& weights, const std::vector<double>& knots)
{
  const std::size_t n = controlPoints.size();
  if (degree < 1 || n < std::size_t(degree) + 1)
    return false;
  if (!weights.empty() &&
      (weights.size() != n || std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0); })))
    return false;
  std::vector<double> values = knots;
  if (values.empty()) {
    // Clamped: the curve starts at the first control point and ends at the last.
    const std::size_t spans = n - degree;
    values.assign(degree + 1, 0.0);
    for (std::size_t i = 1; i < spans; ++i)
      values.push_back(double(i) / double(spans));
    values.insert(values.end(), degree + 1, 1.0);
  }
  HxGeNurbCurve3d curve(int(degree), HxGeKnotVector(values), controlPoints, weights);
  if (!curve.isValid())
    return false;
  m_curve = curve;
  return true;
}

HxGePoint3d NurbsCurve::pointAt(double t) const
{
  return m_curve.evalPoint(std::clamp(t, first(), last()));
}

std::vector<HxGePoint3d> NurbsCurve::sample(double start, double end, int stepsPerSpan) const
{
  start = std::clamp(start, first(), last());
  end = std::clamp(end, first(), last());
  if (end < start)
    std::swap(start, end);
  std::vector<double> breaks{start};
  // The strict comparison skips repeated knots, which would otherwise add spans of no length.
  for (double knot : m_curve.knots().values())
    if (knot > breaks.back() && knot < end)
      breaks.push_back(knot);
  breaks.push_back(end);
  std::vector<HxGePoint3d> points{pointAt(start)};
  // Each span starts after its first point, which the span before has already added, so 2 spans of
  // 16 steps give 33 points.
  for (std::size_t b = 0; b + 1 < breaks.size(); ++b)
    for (int s = 1; s <= stepsPerSpan; ++s)
      points.push_back(pointAt(breaks[b] + (breaks[b + 1] - breaks[b]) * s / stepsPerSpan));
  return points;
}

} // namespace lumiste
